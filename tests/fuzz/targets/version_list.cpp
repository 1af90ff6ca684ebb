// The signed version list: the envelope, its Ed25519 signature and the JSON body. A list that
// parses must survive its own writer: ToJson reads back to the same list.
#include "framework/resource/version_list.h"

#include "fuzz_target.h"

namespace {

// The public half of the key the seed lists were signed with (a key made for the seeds only; its
// private half was not kept), so that the seeds pass the signature check.
const hearth::framework::Ed25519::PublicKey& VersionListFuzzKey() {
  static const hearth::framework::Ed25519::PublicKey key =
      *hearth::framework::Ed25519::ParsePublicKey(
          "f61d6c6d0d1464f8698c04bc6ea1770df83375a1746a409c5f3fe046c09de57e");
  return key;
}

void VersionListRoundTrip(const hearth::framework::VersionList& list, const std::string& source) {
  const std::string json = list.ToJson();
  const auto again = hearth::framework::VersionList::FromJson(json, source);
  if (again.ToJson() != json) hearth::fuzz::Fault("ToJson does not read back to the same list");
}

}  // namespace

HEARTH_FUZZ_TARGET(version_list) {
  using hearth::framework::VersionList;
  using hearth::framework::VersionListError;
  const std::string source = "versionlist.dat";
  try {
    VersionListRoundTrip(VersionList::ReadUnverified(input, source), source);
  } catch (const VersionListError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
  try {
    VersionList::Verify(input, VersionListFuzzKey(), source);
  } catch (const VersionListError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
  // The body alone, so the fuzzer reaches the JSON reader without building an envelope.
  try {
    VersionListRoundTrip(VersionList::FromJson(hearth::fuzz::Text(input), source), source);
  } catch (const VersionListError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
}
