// What choosing a legible face costs the Windows program under Wine, step by step: the first
// listing of the installed faces in a process (EnumFontFamiliesExW, the faces that declare
// the traditional Chinese character set), the same listing again, and one face probed as the
// program probes one (made, selected, named, asked for the caption's glyphs). Prints one
// Markdown table row of milliseconds; run it several times, as each run is a new process.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace {

double now_ms()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

int CALLBACK collect(const LOGFONTW* found, const TEXTMETRICW*, DWORD, LPARAM list) noexcept
{
    if (found->lfFaceName[0] != L'@') {
        reinterpret_cast<std::vector<std::wstring>*>(list)->emplace_back(found->lfFaceName);
    }
    return 1;
}

double list_faces(HDC dc, std::vector<std::wstring>& faces)
{
    LOGFONTW query{};
    query.lfCharSet = CHINESEBIG5_CHARSET;
    faces.clear();
    const double start = now_ms();
    EnumFontFamiliesExW(dc, &query, collect, reinterpret_cast<LPARAM>(&faces), 0);
    return now_ms() - start;
}

double probe_face(HDC dc, const std::wstring& face)
{
    static const wchar_t caption[] = L"\x6A19\x7C64\x4E00\x6E2C\x8A66";  // 標籤一測試
    const double start = now_ms();
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t name[LF_FACESIZE];
    GetTextFaceW(dc, LF_FACESIZE, name);
    WORD glyphs[5];
    GetGlyphIndicesW(dc, caption, 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, previous);
    DeleteObject(font);
    return now_ms() - start;
}

}  // namespace

int main()
{
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<std::wstring> faces;
    const double first = list_faces(dc, faces);
    const double again = list_faces(dc, faces);
    const double probe = faces.empty() ? 0 : probe_face(dc, faces.back());
    std::printf("| %zu | %.2f | %.2f | %.2f |\n", faces.size(), first, again, probe);
    DeleteDC(dc);
    return faces.empty() ? 1 : 0;
}
