// Which makensis may build a setup program. The setup program calls the
// system through NSIS's System plug-in, which the NSIS stub unpacks into a
// plug-ins folder under the temporary folder and loads from there with the
// setup program's rights (SYSTEM's, an administrator's). NSIS protects that
// folder from other users since 3.09 (CVE-2023-37378); Debian backported
// the fix to 3.08 as 3.08-3+deb12u1. Platform-free.
#ifndef TAVRIX_PACK_MAKENSISVERSION_H
#define TAVRIX_PACK_MAKENSISVERSION_H

#include <string>

// True for the text "makensis -VERSION" prints ("v3.08-3+deb12u1",
// "v3.10") when that makensis protects its plug-ins folder: 3.09 or later,
// or 3.08 with a Debian revision "+deb<N>u<M>" (N >= 12, M >= 1).
bool makensisProtectsPluginFolder(const std::string &version);

#endif
