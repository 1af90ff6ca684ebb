// The XML record form of StringInfos lists through the object serializer: the element form it
// writes, reading it back, what a reader tolerates and what it refuses with the place.
#include "host/services/localization_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/services/xml_utility.h"

namespace hearth {
namespace {

using List = LocalizationData::StringInfosList;

List Sample() {
  auto first = std::make_shared<StringInfos>();
  first->key = "greeting";
  first->value = {std::make_shared<StringItem>(StringItem{"1", "Hello & <welcome>"}),
                  std::make_shared<StringItem>(StringItem{"2", "你好"})};
  auto second = std::make_shared<StringInfos>();
  second->key = "empty";
  return {first, second};
}

TEST(LocalizationDataTest, ListsTakeTheDefaultElementFormAndReadBack) {
  const std::string xml = XMLUtility::Serialize(Sample());
  for (const char* part :
       {"<ArrayOfStringInfos>", "<StringInfos>", "<key>greeting</key>", "<StringItem>",
        "<ID>1</ID>", "<text>Hello &amp; &lt;welcome&gt;</text>"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << " in\n" << xml;
  }
  const auto read = LocalizationData::GetData(xml);
  ASSERT_TRUE(read) << read.error();
  const List& back = *read;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->key, "greeting");
  ASSERT_EQ(back[0]->value.size(), 2u);
  EXPECT_EQ(back[0]->value[0]->text, "Hello & <welcome>");
  EXPECT_EQ(back[0]->value[1]->ID, "2");
  EXPECT_EQ(back[0]->value[1]->text, "你好");
  EXPECT_EQ(back[1]->key, "empty");
  EXPECT_TRUE(back[1]->value.empty());
  EXPECT_EQ(XMLUtility::Serialize(back), xml);
}

TEST(LocalizationDataTest, MissingFieldsKeepDefaultsAndUnknownElementsAreSkipped) {
  const auto read = LocalizationData::GetData(R"(<?xml version="1.0" encoding="utf-16"?>
    <ArrayOfStringInfos xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
      <StringInfos><value><StringItem><text>t</text></StringItem><Other/></value></StringInfos>
      <Unrelated/>
      <StringInfos/>
    </ArrayOfStringInfos>)");
  ASSERT_TRUE(read) << read.error();
  const List& back = *read;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->key, "");
  ASSERT_EQ(back[0]->value.size(), 1u);
  EXPECT_EQ(back[0]->value[0]->ID, "");
  EXPECT_EQ(back[0]->value[0]->text, "t");
}

TEST(LocalizationDataTest, ASingleRecordHasItsOwnElement) {
  StringItem item{"7", "seven"};
  const std::string xml = XMLUtility::Serialize(item);
  const auto back = XMLUtility::UnSerialize<StringItem>(xml);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->ID, "7");
  EXPECT_EQ(back->text, "seven");
  const auto other = XMLUtility::UnSerialize<StringItem>(XMLUtility::Serialize(Sample()));
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("'StringItem'"), std::string::npos) << other.error();
}

TEST(LocalizationDataTest, MalformedTextIsRefusedWithItsLineAndColumnAndChangesNothing) {
  const auto broken =
      LocalizationData::GetData("<ArrayOfStringInfos>\n  <StringInfos>\n  <key>a</kye>");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("line 3, column"), std::string::npos) << broken.error();
  const auto other = LocalizationData::GetData("<StringInfos/>");
  ASSERT_FALSE(other);
  EXPECT_NE(other.error().find("ArrayOfStringInfos"), std::string::npos) << other.error();
  EXPECT_FALSE(LocalizationData::GetData(""));
  EXPECT_EQ(LocalizationData::dictionaryPath,
            "Assets/Game/BuildResources/Localization/UIdictionary.xml");
}

}  // namespace
}  // namespace hearth
