#include "runtime/sys/SystemFonts.h"

#include "runtime/sys/gdi/GdiRasteriser.h"
#include "runtime/sys/win32/WideText.h"

#include <windows.h>

namespace j2me::sys {

namespace {

constexpr const char* tahoma = "Tahoma";

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Asks for the family by name without creating a font: the system remembers what a font request
// was first answered with, so asking before the face is registered would stick to a substitute.
bool familyInstalled() {
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    wcscpy(request.lfFaceName, L"Tahoma");
    HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    if (dc != nullptr) {
        EnumFontFamiliesExW(dc, &request, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
        DeleteDC(dc);
    }
    return found;
}

std::string programFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return ".";
    }
    std::wstring folder(path, length);
    const std::size_t separator = folder.find_last_of(L"\\/");
    return separator == std::wstring::npos ? "." : narrow(folder.substr(0, separator));
}

// Windows has Tahoma installed. Where it lacks (wine substitutes another face for it), the files
// are taken from beside the program or, under wine on Debian, from the fonts-wine package, and
// registered for this process only.
void registerTahomaFiles() {
    for (const std::string& folder : {programFolder(), std::string("Z:/usr/share/wine/fonts")}) {
        if (addPrivateFontFile(folder + "/tahoma.ttf")) {
            addPrivateFontFile(folder + "/tahomabd.ttf");
            return;
        }
    }
}

} // namespace

Result<std::unique_ptr<GlyphRasteriser>> openSystemGlyphRasteriser() {
    if (!familyInstalled()) {
        registerTahomaFiles();
    }
    const std::string selected = selectedFaceName(tahoma);
    if (selected != tahoma) {
        return makeError("the Tahoma font is not installed (the system offers " +
                         (selected.empty() ? std::string("no face") : selected) +
                         " in its place); under wine, install the Debian package fonts-wine");
    }
    return openGdiRasteriser();
}

} // namespace j2me::sys
