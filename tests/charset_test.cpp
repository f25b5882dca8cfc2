// The control on lists of either character set, in either kind of build: a Unicode list box
// (made with CreateWindowExW) stays Unicode when the control subclasses it, its messages reach
// the list box's procedure unconverted, and an item moved by a drag or from the keyboard keeps
// its exact text and data. An ANSI list keeps its 8-bit text the same way.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "resource.h"
#include "testing.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    const int IDC_CHARSET_LIST = 1100;

    // Text outside every ANSI code page: a Greek and a Chinese letter between two ASCII ones.
    const wchar_t szWide[] = L"A\u03A9\u4E2Dz";
    // 8-bit text with a byte above 127 (e acute in the Western code page).
    const char szNarrow[] = "Caf\xE9 au lait";

    struct Item
    {
        std::wstring text;
        DWORD_PTR data;
        bool operator==(const Item& other) const { return text == other.text && data == other.data; }
    };

    // An item as a failure shows it: ASCII as it stands, every other code unit in hex.
    void PrintTo(const Item& item, std::ostream* os)
    {
        *os << '"';
        for (wchar_t ch : item.text)
        {
            if (ch >= 0x20 && ch < 0x7F)
                *os << static_cast<char>(ch);
            else
                *os << "\\u" << std::hex << static_cast<unsigned>(ch) << std::dec;
        }
        *os << "\" data 0x" << std::hex << item.data << std::dec;
    }

    // The list as its own character set gives it, read wide (an ANSI list's text converted
    // from the ANSI code page, as the system does).
    std::vector<Item> ReadWide(HWND hList)
    {
        std::vector<Item> items;
        const int nCount = static_cast<int>(::SendMessageW(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
        {
            const int nLength = static_cast<int>(::SendMessageW(hList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
            const int nCopied = static_cast<int>(
                ::SendMessageW(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0])));
            text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
            items.push_back(Item{ text, static_cast<DWORD_PTR>(::SendMessageW(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) });
        }
        return items;
    }

    std::string ReadNarrow(HWND hList, int nIndex)
    {
        char sz[64] = "";
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(sz));
        return sz;
    }

    std::wstring Widened(const char* psz)
    {
        wchar_t sz[64] = L"";
        ::MultiByteToWideChar(CP_ACP, 0, psz, -1, sz, 64);
        return sz;
    }

    enum class Gesture
    {
        Drag,       // button down on item 1, moves with the button held, button up on item 3
        AltDown,    // item 1 selected, Alt+Down
    };

    struct CharsetCase
    {
        const char* name;
        bool bUnicode;   // the list is made with CreateWindowExW
        Gesture gesture;
    };

    void PrintTo(const CharsetCase& c, std::ostream* os)
    {
        *os << c.name;
    }

    class CharsetTable : public ::testing::TestWithParam<CharsetCase>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
            const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
            const HINSTANCE hInstance = ::GetModuleHandle(NULL);
            const HMENU hId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CHARSET_LIST));
            hList = GetParam().bUnicode
                ? ::CreateWindowExW(0, L"LISTBOX", NULL, dwStyle, 10, 10, 160, 120, dlg.m_hWnd, hId, hInstance, NULL)
                : ::CreateWindowExA(0, "LISTBOX", NULL, dwStyle, 10, 10, 160, 120, dlg.m_hWnd, hId, hInstance, NULL);
            ASSERT_NE(hList, static_cast<HWND>(NULL));
            ASSERT_EQ(::IsWindowUnicode(hList) != FALSE, GetParam().bUnicode);

            // Item 1 carries the text that only its own character set holds.
            Add(L"First", 101);
            if (GetParam().bUnicode)
                Add(szWide, 0xA5A5A5A5);
            else
                AddNarrow(szNarrow, 0xA5A5A5A5);
            Add(L"Third", 103);
            Add(L"Fourth", 104);
            before = ReadWide(hList);
            ASSERT_EQ(before[1].text, GetParam().bUnicode ? std::wstring(szWide) : Widened(szNarrow));

            ASSERT_TRUE(list.SubclassWindow(hList));
            ::SetFocus(hList);
            PumpMessages();
        }

        void TearDown() override
        {
            dlg.DestroyWindow();
            PumpMessages();
        }

        void Add(const wchar_t* psz, DWORD_PTR dwData)
        {
            const LRESULT nIndex = ::SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
            ::SendMessageW(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwData));
        }
        void AddNarrow(const char* psz, DWORD_PTR dwData)
        {
            const LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwData));
        }

        // Item 1 to index 2 (in front of item 3), as the gesture does it.
        void MoveItemOneDown()
        {
            if (GetParam().gesture == Gesture::Drag)
            {
                SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hList, 1));
                PumpMessages();
                SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 2));
                PumpMessages();
                SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 3));
                PumpMessages();
                SendMouse(hList, WM_LBUTTONUP, 0, PointInItem(hList, 3));
                PumpMessages();
            }
            else
            {
                ::SendMessage(hList, LB_SETCURSEL, 1, 0);
                const LPARAM lAlt = static_cast<LPARAM>(KF_ALTDOWN) << 16 | 1;
                ::SendMessage(hList, WM_SYSKEYDOWN, VK_DOWN, lAlt);
                PumpMessages();
            }
        }

        CDialog dlg{ IDD_MAIN_DIALOG };
        CDragAndDropListBox list;
        HWND hList = NULL;
        std::vector<Item> before;
    };
}

TEST_P(CharsetTable, ListKeepsItsCharacterSetAndAMovedItemItsExactTextAndData)
{
    const CharsetCase& c = GetParam();
    // Subclassed, the list keeps its character set, and text goes through unconverted.
    EXPECT_EQ(::IsWindowUnicode(hList) != FALSE, c.bUnicode);
    EXPECT_EQ(ReadWide(hList), before);
    if (!c.bUnicode)
    {
        EXPECT_EQ(ReadNarrow(hList, 1), szNarrow);
    }

    MoveItemOneDown();

    const std::vector<Item> expected = { before[0], before[2], before[1], before[3] };
    EXPECT_EQ(ReadWide(hList), expected);
    EXPECT_EQ(::SendMessageW(hList, LB_GETCURSEL, 0, 0), 2);
    if (!c.bUnicode)
    {
        EXPECT_EQ(ReadNarrow(hList, 2), szNarrow);
    }
    EXPECT_EQ(::IsWindowUnicode(hList) != FALSE, c.bUnicode);
}

TEST_P(CharsetTable, LaterSubclassStillReachesTheListUnconvertedAfterTheControlLetsGo)
{
    const CharsetCase& c = GetParam();
    // Someone subclasses the list after the control, then the control lets go: messages still
    // come through the framework's procedure, and must still go on in the list's own character set.
    MessageRecorder later;
    later.Install(hList);
    ASSERT_EQ(list.UnsubclassWindow(), hList);
    EXPECT_EQ(::IsWindowUnicode(hList) != FALSE, c.bUnicode);
    EXPECT_EQ(ReadWide(hList), before);
    EXPECT_GT(later.Count(LB_GETTEXT), 0);
    Add(L"Fifth", 105);
    EXPECT_EQ(ReadWide(hList).back(), (Item{ L"Fifth", 105 }));
    if (!c.bUnicode)
    {
        EXPECT_EQ(ReadNarrow(hList, 1), szNarrow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CharsetTable,
    ::testing::Values(
        CharsetCase{ "UnicodeListDrag", true, Gesture::Drag },
        CharsetCase{ "UnicodeListAltDown", true, Gesture::AltDown },
        CharsetCase{ "AnsiListDrag", false, Gesture::Drag },
        CharsetCase{ "AnsiListAltDown", false, Gesture::AltDown }),
    [](const ::testing::TestParamInfo<CharsetCase>& p) { return std::string(p.param.name); });
