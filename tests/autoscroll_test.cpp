// Auto-scroll on the real list box with real timers: the band-to-period rule, the immediate
// step, the ticks, the list's ends, a change of direction, and the timers' end with the drag.
// Timing is bounded loosely: the platform delivers a tick no sooner than its period, and a
// loaded machine may deliver it much later.
#include "listhost.h"
#include "AutoScrollLaw.h"
#include <algorithm>

using namespace testing_support;

// Milliseconds since it was made, by the performance counter.
class Stopwatch
{
public:
    Stopwatch() { ::QueryPerformanceCounter(&m_llStart); }
    double Ms() const
    {
        LARGE_INTEGER llNow, llFrequency;
        ::QueryPerformanceCounter(&llNow);
        ::QueryPerformanceFrequency(&llFrequency);
        return static_cast<double>(llNow.QuadPart - m_llStart.QuadPart) * 1000.0 / static_cast<double>(llFrequency.QuadPart);
    }

private:
    LARGE_INTEGER m_llStart;
};

class AutoScrollFixture : public ListFixture
{
protected:
    // A drag of item 22 under way with the list scrolled to 20 and the marker on item 24.
    void StartDrag(int nTop = 20, int nFrom = 22, int nOnto = 24)
    {
        SetTopIndex(nTop);
        Down(OnItem(nFrom));
        Move(OnItem(nFrom));
        Move(OnItem(nOnto));
        ASSERT_TRUE(dlg.m_wndList.Captured());
        ASSERT_EQ(dlg.m_wndList.DropIndex(), nOnto);
    }

    // The item in the list's bottom row: where a drag's place stands while the list scrolls down.
    int BottomRowItem() const
    {
        const LRESULT lResult = ::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, Height() - 1));
        return TopIndex() + static_cast<short>(LOWORD(lResult) - TopIndex());
    }

    // A move with the button held, without pumping: no tick can come in between.
    void MoveNoPump(POINT pt) { SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, pt); }

    int ItemHeight() const { return static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0)); }
    int Height() const { return Client().bottom; }
    int Width() const { return Client().right; }
    // A point nBand whole item heights below (nBand >= 0) the bottom edge, plus nExtra pixels.
    POINT Below(int nBand, int nExtra = 1) const { return POINT{ 30, Height() + nBand * ItemHeight() + nExtra }; }
    POINT Above(int nBand, int nExtra = 1) const { return POINT{ 30, -(nBand * ItemHeight() + nExtra) }; }

    int Ticks() const { return dlg.recorder.Count(WM_TIMER, IDT_SCROLL_DOWN) + dlg.recorder.Count(WM_TIMER, IDT_SCROLL_UP); }

    void EndDrag() { Up(POINT{ Width() + 40, 10 }); }
};

// ---------------------------------------------------------------------------------------------
// The band-to-period rule

struct BandCase
{
    const char* name;
    int nSide;      // +1 below, -1 above, 0 beside the list
    int nBand;      // whole item heights beyond the edge
    int nExtra;     // pixels beyond that (below: from the row y = height; above: from y = 0)
    int nX;         // 0: inside the list's width; -1 left of it; +1 right of it
    int nPeriod;    // expected m_nScrollInterval; 0: no timer
};

class BandTable : public AutoScrollFixture, public ::testing::WithParamInterface<BandCase>
{
};

TEST_P(BandTable, PeriodAndImmediateStep)
{
    const BandCase& c = GetParam();
    StartDrag();
    const int nTop = TopIndex();
    const int nDrop = dlg.m_wndList.DropIndex();

    POINT pt = { 30, 0 };
    if (c.nSide > 0)
        pt.y = Height() + c.nBand * ItemHeight() + c.nExtra;
    else if (c.nSide < 0)
        pt.y = -(c.nBand * ItemHeight() + c.nExtra);
    else
        pt.y = c.nExtra;   // a height within the list, or the edge row itself
    if (c.nX < 0)
        pt.x = -25;
    else if (c.nX > 0)
        pt.x = Width() + 25;
    MoveNoPump(pt);

    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), c.nPeriod);
    // One step at once in the scrolling direction, none otherwise. Scrolling, the place stands at
    // the edge the list scrolls from, in the gap the pointer points to, and went with the step.
    EXPECT_EQ(TopIndex(), nTop + c.nSide * (c.nPeriod != 0));
    if (c.nPeriod == 0)
        EXPECT_EQ(dlg.m_wndList.DropIndex(), nDrop);
    else
        EXPECT_EQ(dlg.m_wndList.DropIndex(), c.nSide > 0 ? BottomRowItem() : TopIndex());
    EndDrag();
}

INSTANTIATE_TEST_SUITE_P(Bands, BandTable, ::testing::Values(
    BandCase{ "OneRowBelow", +1, 0, 1, 0, 250 },
    BandCase{ "OneRowAbove", -1, 0, 1, 0, 250 },
    BandCase{ "EdgeRowBelow", +1, 0, 0, 0, 250 },
    BandCase{ "LastRowOfBand0", +1, 1, -2, 0, 250 },
    BandCase{ "FirstRowOfBand1", +1, 1, -1, 0, 125 },
    BandCase{ "Band1", +1, 1, 0, 0, 125 },
    BandCase{ "Band1Above", -1, 1, 0, 0, 125 },
    BandCase{ "Band2", +1, 2, 0, 0, 83 },
    BandCase{ "Band3", +1, 3, 0, 0, 62 },
    BandCase{ "Band4", +1, 4, 0, 0, 50 },
    BandCase{ "Band9", +1, 9, 0, 0, 25 },
    BandCase{ "Band17", +1, 17, 0, 0, 13 },
    BandCase{ "Band18", +1, 18, 0, 0, 13 },
    BandCase{ "Band24", -1, 24, 0, 0, 10 },
    BandCase{ "Band124", +1, 124, 0, 0, 2 },
    BandCase{ "Band125", +1, 125, 0, 0, 1 },
    BandCase{ "Band249", +1, 249, 0, 0, 1 },
    // Farther still the period stays at 1 ms: 0 would mean that no timer runs.
    BandCase{ "Band250", +1, 250, 0, 0, 1 },
    BandCase{ "Band1000Above", -1, 1000, 0, 0, 1 },
    BandCase{ "BelowLeftCorner", +1, 0, 5, -1, 250 },
    BandCase{ "AboveRightCorner", -1, 1, 3, +1, 125 },
    BandCase{ "BesideLeft", 0, 0, 40, -1, 0 },
    BandCase{ "BesideRight", 0, 0, 40, +1, 0 }),
    [](const ::testing::TestParamInfo<BandCase>& p) { return std::string(p.param.name); });

// y = height is the first row below the client area, as y = -1 is the first above: both scroll,
// at distance 1 from their edge; the rows just inside do not.
TEST_F(AutoScrollFixture, TheRowsJustBelowAndJustAboveTheListScrollAlike)
{
    StartDrag();
    const int nTop = TopIndex();
    MoveNoPump(POINT{ 30, Height() - 1 });
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    EXPECT_EQ(TopIndex(), nTop);
    MoveNoPump(POINT{ 30, Height() });
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 250);
    EXPECT_EQ(TopIndex(), nTop + 1);
    MoveNoPump(POINT{ 30, 0 });
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    EXPECT_EQ(TopIndex(), nTop + 1);
    MoveNoPump(POINT{ 30, -1 });
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 250);
    EXPECT_EQ(TopIndex(), nTop);
    EndDrag();
}

// ---------------------------------------------------------------------------------------------
// Moves outside the list

TEST_F(AutoScrollFixture, SameBandTakesNoExtraStepANewBandStepsAtOnceOnceItsPeriodHasPassed)
{
    StartDrag();
    const int nTop = TopIndex();
    const Stopwatch sinceStep;
    MoveNoPump(Below(0, 2));
    EXPECT_EQ(TopIndex(), nTop + 1);
    // Sideways and within the band: the running timer keeps its period and phase.
    for (int x : { 5, 60, 120, -30 })
        MoveNoPump(POINT{ x, Height() + 3 });
    EXPECT_EQ(TopIndex(), nTop + 1);
    // Into the next band: its period, but no step before 125 ms have passed since the last one
    // (a machine slow enough to take that long over these moves may take it).
    MoveNoPump(Below(1));
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 125);
    if (sinceStep.Ms() < 125)
    {
        EXPECT_EQ(TopIndex(), nTop + 1);
    }
    // Later, a new band steps at once. Nothing is pumped: no tick comes in between.
    ::Sleep(150);
    const int nTopBefore17 = TopIndex();
    MoveNoPump(Below(17));
    EXPECT_EQ(TopIndex(), nTopBefore17 + 1);
    // Bands 17 and 18 share 13 ms: the second move changes nothing.
    ::Sleep(30);
    MoveNoPump(Below(18));
    EXPECT_EQ(TopIndex(), nTopBefore17 + 1);
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 13);
    // Back toward the list into a nearer band: a longer period, and one step at once.
    ::Sleep(150);
    MoveNoPump(Below(1));
    EXPECT_EQ(TopIndex(), nTopBefore17 + 2);
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 125);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), BottomRowItem());
    EndDrag();
}

// A trembling hand beyond an edge: the pointer going to and fro by one pixel across the edge of
// band n and band n + 1, or across the list's own edge, about 40 times a second, the queue
// pumped between moves. Every crossing changes the period and re-arms the timer, yet the law
// stays a rate by distance: the list scrolls no faster than the faster band's rate over the time
// that passed (a slower machine only lets more time pass), and still scrolls.
struct CrossingCase
{
    const char* name;
    int nSide;   // +1 below, -1 above
    int nBand;   // the nearer of the two bands; -1: the rows just inside and just outside the list
};

class CrossingTable : public AutoScrollFixture, public ::testing::WithParamInterface<CrossingCase>
{
};

TEST_P(CrossingTable, ATremblingPointerScrollsNoFasterThanTheFasterBand)
{
    const CrossingCase& c = GetParam();
    for (int n = 51; n <= 400; ++n)
        dlg.m_wndList.AddString("More");
    if (c.nSide > 0)
        StartDrag(0, 2, 4);
    else
        StartDrag(300, 302, 304);
    // Distance 1 is the first row outside; 0 the last one inside.
    const auto at = [&](int nDistance) {
        return POINT{ 30, c.nSide > 0 ? Height() - 1 + nDistance : -nDistance };
    };
    const int nEdge = (c.nBand + 1) * ItemHeight();
    const POINT ptNear = at(std::max(nEdge - 1, 0));
    const POINT ptFar = at(std::max(nEdge, 1));
    Move(ptNear);
    const int nTop = TopIndex();
    const Stopwatch tremor;
    for (int n = 1; n <= 40; ++n)
    {
        Move(n % 2 != 0 ? ptFar : ptNear);
        PumpMessages(25);
    }
    const double dMs = tremor.Ms();
    const int nSteps = (TopIndex() - nTop) * c.nSide;
    const int nRate = AutoScrollItemsPerSecond(c.nBand + 1);
    EXPECT_GE(nSteps, 2) << "in " << dMs << " ms";
    // The step at the first crossing, the rate over the time, one for the rounding.
    EXPECT_LE(nSteps, 2 + static_cast<int>(nRate * dMs / 1000)) << "in " << dMs << " ms, " << Ticks() << " ticks";
    EndDrag();
}

INSTANTIATE_TEST_SUITE_P(Crossings, CrossingTable, ::testing::Values(
    CrossingCase{ "BottomEdge", +1, -1 },
    CrossingCase{ "TopEdge", -1, -1 },
    CrossingCase{ "Bands0And1", +1, 0 },
    CrossingCase{ "Bands0And1Above", -1, 0 },
    CrossingCase{ "Bands1And2", +1, 1 },
    CrossingCase{ "Bands4And5", +1, 4 },
    // 10 ms, then 9 ms: ticks below the timer floor step what the time since the last step owes.
    CrossingCase{ "Bands24And25Above", -1, 24 }),
    [](const ::testing::TestParamInfo<CrossingCase>& p) { return std::string(p.param.name); });

TEST_F(AutoScrollFixture, TicksKeepSteppingWhileThePointerStays)
{
    StartDrag(10, 12, 14);
    const int nTop = TopIndex();
    dlg.recorder.Clear();
    Move(Below(4));   // 50 ms
    PumpMessages(600);
    const int nSteps = TopIndex() - nTop;
    // The immediate step and at least a couple of ticks; never faster than the period allows.
    EXPECT_GE(nSteps, 3);
    EXPECT_LE(nSteps, 1 + 600 / 50 + 1);
    // Only the control scrolls the list: one step per tick, besides the immediate one.
    EXPECT_EQ(nSteps, 1 + Ticks());
    EXPECT_EQ(dlg.m_wndList.DropIndex(), BottomRowItem());
    // The list box's own tracking never saw the pointer: it would scroll on a timer of its own.
    EXPECT_EQ(dlg.recorder.Count(WM_MOUSEMOVE), 0);
    EXPECT_EQ(CurSel(), 12);
    EndDrag();
}

// What the list box's own drag-select tracking does with the button held beyond its edge, and
// why the control keeps mouse moves from it during a drag: it scrolls by itself, on its own
// timer, and moves the selection with it.
TEST(PlainListBox, ScrollsAndSelectsByItselfBeyondItsEdge)
{
    CDialog dlg(IDD_MAIN_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
    HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
    for (int n = 1; n <= 50; ++n)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Item"));
    RECT rect;
    ::GetClientRect(hList, &rect);
    // Its timer looks at where the pointer really is: put it where the moves say it is.
    POINT ptBelow = { 30, rect.bottom + 5 };
    POINT ptScreen = ptBelow;
    ::ClientToScreen(hList, &ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hList, 1));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 2));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, ptBelow);
    // Nobody sends it anything more, yet it keeps scrolling, the selection carried along.
    const auto top = [&] { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); };
    EXPECT_TRUE(PumpUntil([&] { return top() > 5; }, 10000));
    const int nTop = top();
    const int nSel = static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0));
    SendMouse(hList, WM_LBUTTONUP, 0, ptBelow);
    EXPECT_GT(nTop, 5);
    EXPECT_GT(nSel, nTop);
    dlg.DestroyWindow();
}

TEST_F(AutoScrollFixture, BackOverTheListOrBesideItStopsTheTimers)
{
    const POINT ptStops[] = { { 30, 40 }, { -30, 40 } };
    for (const POINT& ptStop : ptStops)
    {
        StartDrag();
        Move(Below(2));
        Move(ptStop);
        EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
        const int nTop = TopIndex();
        dlg.recorder.Clear();
        PumpMessages(400);
        EXPECT_EQ(TopIndex(), nTop);
        EXPECT_EQ(Ticks(), 0);
        // Leaving again, even into the same band, arms anew with an immediate step.
        MoveNoPump(Below(2));
        EXPECT_EQ(TopIndex(), nTop + 1);
        EndDrag();
    }
}

TEST_F(AutoScrollFixture, TurningRoundTakesEffectAtOnceAndOnlyOneTimerRuns)
{
    StartDrag();
    const int nTop = TopIndex();
    MoveNoPump(Below(0, 4));
    EXPECT_EQ(TopIndex(), nTop + 1);
    // Straight to the same band above, with no move over the list in between: same period.
    MoveNoPump(Above(0, 4));
    EXPECT_EQ(TopIndex(), nTop);
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 250);
    const int nTurnTop = TopIndex();
    dlg.recorder.Clear();
    PumpMessages(700);
    EXPECT_EQ(dlg.recorder.Count(WM_TIMER, IDT_SCROLL_DOWN), 0);
    EXPECT_GE(dlg.recorder.Count(WM_TIMER, IDT_SCROLL_UP), 1);
    EXPECT_EQ(TopIndex(), nTurnTop - dlg.recorder.Count(WM_TIMER, IDT_SCROLL_UP));
    EXPECT_FALSE(::KillTimer(hList, IDT_SCROLL_DOWN)) << "the down timer still runs";
    EndDrag();
}

TEST_F(AutoScrollFixture, UnknownTimerIdOnlyGetsDefaultProcessing)
{
    StartDrag();
    const int nTop = TopIndex();
    dlg.recorder.Clear();
    ::SendMessageA(hList, WM_TIMER, 555, 0);
    EXPECT_EQ(TopIndex(), nTop);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), 24);
    EXPECT_EQ(dlg.recorder.Count(WM_TIMER, 555), 1);
    EndDrag();
}

// ---------------------------------------------------------------------------------------------
// The list's ends

TEST_F(AutoScrollFixture, AtTheEndTheMarkerWalksOnToTheEndPositionAndStops)
{
    StartDrag(30, 32, 33);
    Move(Below(40));   // 6 ms
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_wndList.DropIndex() == -1; }, 10000));
    const int nLastTop = TopIndex();
    PumpMessages(200);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), -1) << "stepped past the end position";
    EXPECT_EQ(TopIndex(), nLastTop);
    SetTopIndex(50);
    EXPECT_EQ(TopIndex(), nLastTop) << "the list did not reach its last page";
    EndDrag();
}

TEST_F(AutoScrollFixture, AtTheTopTheMarkerWalksOnToTheFirstItemAndStops)
{
    StartDrag(6, 8, 9);
    Move(Above(40));
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_wndList.DropIndex() == 0; }, 10000));
    PumpMessages(200);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), 0) << "stepped past the first item";
    EXPECT_EQ(TopIndex(), 0);
    EndDrag();
}

TEST_F(AutoScrollFixture, FullCarryToTheEndAndToTheTop)
{
    // Item 2 carried below the list until the list reaches its end, then dropped there.
    Down(OnItem(1));
    Move(OnItem(1));
    Move(Below(30));
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_wndList.DropIndex() == -1; }, 15000));
    const RECT rectLast = ItemRect(hList, 49);
    const bool bEmptyBelow = rectLast.bottom < Height() - 1;
    const POINT ptRelease = bEmptyBelow ? POINT{ 30, rectLast.bottom + 1 } : OnItem(49);
    Move(ptRelease);
    Up(ptRelease);
    const int nExpected = bEmptyBelow ? 49 : 48;
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 1);
    expected.insert(expected.begin() + nExpected, 2);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(CurSel(), nExpected);

    // And the last item carried back to the very top.
    Down(OnItem(49));
    Move(OnItem(49));
    Move(Above(30));
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_wndList.DropIndex() == 0 && TopIndex() == 0; }, 15000));
    Move(OnItem(0));
    Up(OnItem(0));
    EXPECT_EQ(Order().front(), expected.back());
    EXPECT_EQ(CurSel(), 0);
    // Two drags, each announced where it began (the press's selection) and where it was dropped.
    EXPECT_EQ(SelChanges(), 4);
}

// ---------------------------------------------------------------------------------------------
// No timer outlives its drag

enum class Ending { DropInside, ReleaseOutside, CaptureLost, Escape, FocusLost };

static std::string EndingName(const ::testing::TestParamInfo<Ending>& info)
{
    static const char* const names[] = { "DropInside", "ReleaseOutside", "CaptureLost", "Escape", "FocusLost" };
    return names[static_cast<int>(info.param)];
}

class DragEnding : public AutoScrollFixture, public ::testing::WithParamInterface<Ending>
{
protected:
    void End(Ending ending)
    {
        switch (ending)
        {
        case Ending::DropInside: Up(OnItem(25)); break;
        case Ending::ReleaseOutside: Up(Below(3)); break;
        case Ending::CaptureLost: ::SetCapture(::GetDlgItem(dlg.m_hWnd, IDOK)); ::ReleaseCapture(); break;
        case Ending::Escape: ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001); break;
        case Ending::FocusLost: ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDOK)); break;
        }
        PumpMessages();
    }
};

TEST_P(DragEnding, StopsBothTimers)
{
    StartDrag();
    Move(Below(3));
    ASSERT_NE(dlg.m_wndList.ScrollInterval(), 0);
    End(GetParam());
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    dlg.recorder.Clear();
    const int nTop = TopIndex();
    PumpMessages(400);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_EQ(TopIndex(), nTop);
    EXPECT_FALSE(dlg.m_wndList.Captured());
}

INSTANTIATE_TEST_SUITE_P(Endings, DragEnding,
    ::testing::Values(Ending::DropInside, Ending::ReleaseOutside, Ending::CaptureLost,
                      Ending::Escape, Ending::FocusLost),
    EndingName);

TEST_F(AutoScrollFixture, NothingPickedStartsNoTimer)
{
    ClearList();
    for (int n = 1; n <= 5; ++n)
        dlg.m_wndList.AddString("Short");
    const RECT rectLast = ItemRect(hList, 4);
    Down(POINT{ 30, rectLast.bottom + 5 });
    dlg.recorder.Clear();
    Move(Below(2));
    PumpMessages(400);
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    EXPECT_EQ(Ticks(), 0);
    Up(Below(2));
}

TEST_F(AutoScrollFixture, DestroyingTheWindowMidScrollEndsEverything)
{
    StartDrag();
    Move(Below(5));
    dlg.DestroyWindow();
    PumpMessages(300);
    EXPECT_EQ(dlg.m_wndList.m_hWnd, static_cast<HWND>(NULL));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
}

// ---------------------------------------------------------------------------------------------
// The law itself, as the control and the benchmarks compute it

struct LawCase
{
    int nDistance;     // pixels beyond the edge
    int nItemHeight;   // pixels
    int nBand;
    int nPeriod;       // ms
    int nItemsPerSecond;
};

class LawTable : public ::testing::TestWithParam<LawCase>
{
};

TEST_P(LawTable, BandPeriodAndRate)
{
    const LawCase& c = GetParam();
    const int nBand = AutoScrollBand(c.nDistance, c.nItemHeight);
    EXPECT_EQ(nBand, c.nBand);
    EXPECT_EQ(AutoScrollPeriod(nBand), c.nPeriod);
    EXPECT_EQ(AutoScrollItemsPerSecond(nBand), c.nItemsPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Law, LawTable, ::testing::Values(
    // One item every quarter second just beyond the edge, four a second.
    LawCase{ 1, 16, 0, 250, 4 },
    LawCase{ 15, 16, 0, 250, 4 },
    // A whole item height further: the next band, twice the rate.
    LawCase{ 16, 16, 1, 125, 8 },
    LawCase{ 47, 16, 2, 83, 12 },
    LawCase{ 160, 16, 10, 22, 44 },
    // The farthest band, and everything beyond it, a thousand items a second.
    LawCase{ 249 * 16, 16, 249, 1, 1000 },
    LawCase{ 100000, 16, 249, 1, 1000 },
    // Degenerate measures: no item height counts as one pixel, no distance as the edge row.
    LawCase{ 3, 0, 3, 62, 16 },
    LawCase{ -5, 16, 0, 250, 4 }));
