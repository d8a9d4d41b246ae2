// The OAuth clients that the stand-in services know. The stand-in host offers each value as the
// preference of that key in the section "Cirrolink". None of them is good at a real service.

#pragma once

namespace standin::sandbox {

// Pairs a key with its value as constant C strings that live as long as the program, so nobody has
// to copy or free them. Code can use one setting through its named constant or walk kSettings to
// reach them all. The table's entries are copies made at compile time, and they point to the same
// strings as the constants. A new constant is therefore not in the table until it is listed there
// too, and nothing at compile time reports one left out.
struct Setting {
  const char* key;
  const char* value;
};

// The only setting that is a URL; the others are client ids and secrets.
inline constexpr Setting kRedirectRelay{"RedirectRelayUrl", "https://relay.example.com/"};

inline constexpr Setting kSharePointClientId{"SharePointClientId",
                                             "00000000-0000-4000-8000-000000000001"};
inline constexpr Setting kOneDriveClientId{"OneDriveClientId",
                                           "00000000-0000-4000-8000-000000000002"};
// Sixteen hexadecimal digits, unlike the GUID form of its neighbours.
inline constexpr Setting kOneDriveLegacyClientId{"OneDriveLegacyClientId", "000000004000A001"};
// The key has "OneDrive" in it while the constant's name does not, so search for both when
// changing it.
inline constexpr Setting kBusinessClientId{"OneDriveBusinessClientId",
                                           "00000000-0000-4000-8000-000000000003"};
inline constexpr Setting kBusinessV1ClientId{"OneDriveBusinessV1ClientId",
                                             "00000000-0000-4000-8000-000000000004"};

// Each of the three Box clients has an id and a secret, which must be changed together.
inline constexpr Setting kBoxClientId{"BoxClientId", "sandbox0box0full0000000000000001"};
inline constexpr Setting kBoxClientSecret{"BoxClientSecret", "SandboxBoxFullSecret000000000001"};
inline constexpr Setting kBoxFreeClientId{"BoxFreeClientId", "sandbox0box0free0000000000000002"};
inline constexpr Setting kBoxFreeClientSecret{"BoxFreeClientSecret",
                                              "SandboxBoxFreeSecret000000000002"};
inline constexpr Setting kBoxLegacyClientId{"BoxLegacyClientId",
                                            "sandbox0box0legacy00000000000003"};
inline constexpr Setting kBoxLegacyClientSecret{"BoxLegacyClientSecret",
                                                "SandboxBoxLegacySecret0000000003"};

// Of the three Google clients only the relay one comes with a secret here.
inline constexpr Setting kGoogleClientId{
    "GoogleClientId", "000000000001-sandbox0google0full0000000000001.apps.googleusercontent.com"};
inline constexpr Setting kGoogleFreeClientId{
    "GoogleFreeClientId",
    "000000000002-sandbox0google0free0000000000002.apps.googleusercontent.com"};
inline constexpr Setting kGoogleRelayClientId{
    "GoogleRelayClientId",
    "000000000003-sandbox0google0relay000000000003.apps.googleusercontent.com"};
inline constexpr Setting kGoogleRelayClientSecret{"GoogleRelayClientSecret",
                                                  "SandboxGoogleSecret00003"};

inline constexpr Setting kSettings[] = {
    kRedirectRelay,    kSharePointClientId,  kOneDriveClientId,    kOneDriveLegacyClientId,
    kBusinessClientId, kBusinessV1ClientId,  kBoxClientId,         kBoxClientSecret,
    kBoxFreeClientId,  kBoxFreeClientSecret, kBoxLegacyClientId,   kBoxLegacyClientSecret,
    kGoogleClientId,   kGoogleFreeClientId,  kGoogleRelayClientId, kGoogleRelayClientSecret,
};

}  // namespace standin::sandbox
