// The localization dictionary as scripts use it through the host's Lua state: the manager's
// dictionary operations on ClientApp.Localization, LocalizationHelper, LocalizationData with its
// records, and XMLUtility.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/setting_component.h"
#include "framework/resource/resource_component.h"
#include "host/services/localization_helper.h"
#include "services_test.h"

namespace hearth {
namespace {

using testing::ServicesTest;

// No helper is installed here, so a test that has the manager itself parse a dictionary sets one
// first. Tests that only add texts or call LocalizationHelper directly do without.
class LocalizationLuaTest : public ServicesTest {};

TEST_F(LocalizationLuaTest, ScriptsAddLookUpAndFormatTexts) {
  Exec(R"(
    local l = ClientApp.Localization
    first = l:AddRawString('repairfailed', 'Repair failed: {0} of {1}')
    second = l:AddRawString('repairfailed', 'other')
  )");
  EXPECT_TRUE(Eval<bool>("return first"));
  // Adding under a taken key returns false and keeps the first text, as the formatted results
  // below confirm.
  EXPECT_FALSE(Eval<bool>("return second"));
  EXPECT_TRUE(Eval<bool>("return ClientApp.Localization:HasRawString('repairfailed')"));
  EXPECT_EQ(Eval<std::string>("return ClientApp.Localization:GetString('repairfailed', '2', '9')"),
            "Repair failed: 2 of 9");
  // A single table stands for the whole argument list: its first element fills {0} and its second
  // fills {1}, just as separate arguments do.
  EXPECT_EQ(
      Eval<std::string>("return ClientApp.Localization:GetString('repairfailed', {'a', 'b'})"),
      "Repair failed: a of b");
  // One argument cannot fill two placeholders. The lookup raises no error but returns a marked
  // string with the key and the unformatted text, so the mistake shows up wherever the text is
  // displayed.
  EXPECT_EQ(Eval<std::string>("return ClientApp.Localization:GetString('repairfailed', 'a')"),
            "<Error>repairfailed,Repair failed: {0} of {1}");
  EXPECT_EQ(Eval<std::string>("return ClientApp.Localization:GetString('none')"), "<NoKey>none");
  EXPECT_TRUE(Eval<bool>("return ClientApp.Localization:RemoveRawString('repairfailed')"));
  EXPECT_EQ(Eval<int>("return ClientApp.Localization.DictionaryCount"), 0);
}

TEST_F(LocalizationLuaTest, AScriptParsesADictionaryInTheChosenLanguageWithTheEnglishFallback) {
  // The manager hands parsing to its helper, so one must be set before the script calls ParseData
  // on the manager.
  ClientApp::Component<framework::LocalizationComponent>()->SetHelper(
      std::make_shared<LocalizationHelper>());
  Exec(R"(
    ClientApp.Setting:SetString('Language', 'Japanese')
    local text = [[<Dictionaries>
      <Dictionary Language="Japanese"><String Key="sure" Value="はい" /></Dictionary>
      <Dictionary Language="English"><String Key="sure" Value="Sure" /></Dictionary>
    </Dictionaries>]]
    ok = ClientApp.Localization:ParseData(text, nil)
    sure = ClientApp.Localization:GetString('sure')
    ClientApp.Localization:RemoveAllRawStrings()
    ClientApp.Setting:SetString('Language', 'Italian')
    local helper = LocalizationHelper()
    fallback = helper:ParseData(ClientApp.Localization, text, nil)
    english = ClientApp.Localization:GetString('sure')
    stored = ClientApp.Setting:GetString('Language')
    broken = helper:ParseData(ClientApp.Localization, '<Dictionaries>\n<oops', nil)
    why = helper.LastError
  )");
  EXPECT_TRUE(Eval<bool>("return ok"));
  EXPECT_EQ(Eval<std::string>("return sure"), "はい");
  EXPECT_TRUE(Eval<bool>("return fallback"));
  EXPECT_EQ(Eval<std::string>("return english"), "Sure");
  EXPECT_EQ(Eval<std::string>("return stored"), "English");
  EXPECT_FALSE(Eval<bool>("return broken"));
  EXPECT_NE(Eval<std::string>("return why").find("line 2"), std::string::npos);
}

TEST_F(LocalizationLuaTest, ScriptsReadAndWriteStringInfosRecords) {
  // The data starts with one record of two items. The script changes a nested text in place and
  // appends a second record, then writes and rereads the whole. Finding "uno" after the round trip
  // shows that a nested item is reached by reference: a copy would have lost the change. The
  // appended item never gets a text, only an ID.
  Exec(R"(
    local xml = [[<ArrayOfStringInfos>
      <StringInfos><key>k</key><value>
        <StringItem><ID>1</ID><text>one</text></StringItem>
        <StringItem><ID>2</ID><text>two</text></StringItem>
      </value></StringInfos>
    </ArrayOfStringInfos>]]
    local data = LocalizationData.GetData(xml)
    count, key, second = #data, data[1].key, data[1].value[2].text
    data[1].value[1].text = 'uno'
    local extra = StringInfos()
    extra.key = 'added'
    local item = StringItem()
    item.ID = '9'
    extra.value = {item}
    data[#data + 1] = extra
    written = XMLUtility.Serialize(data)
    again = XMLUtility.UnSerialize(written)
    path = LocalizationData.dictionaryPath
  )");
  // The count was taken before the second record was appended, so it stays at 1.
  EXPECT_EQ(Eval<int>("return count"), 1);
  EXPECT_EQ(Eval<std::string>("return key"), "k");
  EXPECT_EQ(Eval<std::string>("return second"), "two");
  EXPECT_EQ(Eval<std::string>("return again[1].value[1].text"), "uno");
  EXPECT_EQ(Eval<std::string>("return again[2].key"), "added");
  EXPECT_EQ(Eval<std::string>("return again[2].value[1].ID"), "9");
  EXPECT_EQ(Eval<std::string>("return path"),
            "Assets/Game/BuildResources/Localization/UIdictionary.xml");
  const std::string error = ErrorOf("LocalizationData.GetData('<ArrayOfStringInfos>\\n<x')");
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  // With no type named, the document element selects the record type, so an unknown root is
  // refused with an error that names a root it does accept.
  EXPECT_NE(ErrorOf("XMLUtility.UnSerialize('<Other/>')").find("ArrayOfStringInfos"),
            std::string::npos);
}

// Every record type goes both ways, found by the value or by the document element.
TEST_F(LocalizationLuaTest, XMLUtilityServesEveryRecordType) {
  // Lists get their type from their elements, which an empty table cannot supply, so that call
  // names ArrayOfStringItem itself. The results are globals because each later Eval is a separate
  // chunk and cannot see this one's locals.
  Exec(R"(
    local item = StringItem()
    item.ID, item.text = '3', 'three'
    itemXml = XMLUtility.Serialize(item)
    itemBack = XMLUtility.UnSerialize(itemXml)
    local infos = StringInfos()
    infos.key, infos.value = 'k', {item}
    infosBack = XMLUtility.UnSerialize(XMLUtility.Serialize(infos))
    itemsXml = XMLUtility.Serialize({item, item})
    itemsBack = XMLUtility.UnSerialize(itemsXml)
    emptyItems = XMLUtility.Serialize({}, 'ArrayOfStringItem')
    asNamed = XMLUtility.UnSerialize(itemXml, 'StringItem')
  )");
  // The fourth argument to find turns off pattern matching. A hit returns a position, which "and"
  // turns into the word 'record'; a miss gives nil.
  EXPECT_EQ(Eval<std::string>("return itemXml:find('<StringItem>', 1, true) and 'record'"),
            "record");
  EXPECT_EQ(Eval<std::string>("return itemBack.ID .. itemBack.text"), "3three");
  EXPECT_EQ(Eval<std::string>("return infosBack.key .. infosBack.value[1].text"), "kthree");
  EXPECT_NE(Eval<std::string>("return itemsXml").find("<ArrayOfStringItem>"), std::string::npos);
  EXPECT_EQ(Eval<int>("return #itemsBack"), 2);
  EXPECT_NE(Eval<std::string>("return emptyItems").find("ArrayOfStringItem"), std::string::npos);
  EXPECT_EQ(Eval<std::string>("return asNamed.text"), "three");
  // A named type is checked against the document and does not override it: a StringItem document
  // read as StringInfos is an error.
  EXPECT_NE(ErrorOf("XMLUtility.UnSerialize(itemXml, 'StringInfos')").find("StringInfos"),
            std::string::npos);
  EXPECT_NE(ErrorOf("XMLUtility.Serialize(item, 'Nope')").find("knows no record type 'Nope'"),
            std::string::npos);
}

TEST_F(LocalizationLuaTest, AScriptReadsADictionaryAssetOnALaterFrame) {
  ClientApp::Component<framework::LocalizationComponent>()->SetHelper(
      std::make_shared<LocalizationHelper>());
  // This directs asset reads to the temporary tree, so the dictionary placed below is the one that
  // the script's path finds.
  ReadContentFrom(dir_.path() / "tree");
  Place(dir_.path() / "tree" / "Assets/Game/BuildResources/Localization/UIdictionary.xml",
        R"(<Dictionaries><Dictionary Language="English">
           <String Key="tips" Value="Tips" /></Dictionary></Dictionaries>)");
  // The last argument, 'mine', is user data that comes back as the third parameter of either
  // callback. On failure the error text is stored in the same global, so a broken read ends the
  // wait and shows its reason in the comparison below.
  Exec(R"(
    ClientApp.Setting:SetString('Language', 'English')
    ClientApp.Localization:ReadData(LocalizationData.dictionaryPath,
      function(name, duration, data) done = data end,
      function(name, err, data) done = 'failed: ' .. err end, 'mine')
  )");
  // No frame has run since ReadData was called, so this pins down that the callback never fires
  // inside the call itself. Scripts may rely on the code after ReadData running first.
  EXPECT_TRUE(Eval<bool>("return done == nil"));
  ASSERT_TRUE(RunUntilLua("done ~= nil"));
  EXPECT_EQ(Eval<std::string>("return done"), "mine");
  EXPECT_EQ(Eval<std::string>("return ClientApp.Localization:GetString('tips')"), "Tips");
}

// One "Dictionary" element, as scripts hand it over (its XML text): added only under its language.
TEST_F(LocalizationLuaTest, ParseXmlNodeAddsOneBlockUnderItsLanguage) {
  // The two ways of failing differ. A block of another language returns false and adds nothing, or
  // else the second call would be refused at "k1". Malformed text raises a Lua error, which pcall
  // turns into false, so a script that passes doubtful text needs pcall.
  Exec(R"(
    local node = '<Dictionary Language="English"><String Key="k1" Value="one"/>' ..
                 '<String Key="k2" Value="two"/></Dictionary>'
    wrong = LocalizationHelper.ParseXmlNode(ClientApp.Localization, node, 'French')
    right = LocalizationHelper.ParseXmlNode(ClientApp.Localization, node, 'English')
    broken = pcall(LocalizationHelper.ParseXmlNode, ClientApp.Localization, '<Dict', 'English')
  )");
  EXPECT_FALSE(Eval<bool>("return wrong"));
  EXPECT_TRUE(Eval<bool>("return right"));
  EXPECT_FALSE(Eval<bool>("return broken"));
  // Looking up the second key shows that the whole block was added, not just its first entry.
  EXPECT_EQ(Eval<std::string>("return ClientApp.Localization:GetString('k2')"), "two");
}

}  // namespace
}  // namespace hearth
