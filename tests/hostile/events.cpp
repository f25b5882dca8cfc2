// Drawing the events of a run from its mix, and describing them for the history.
#include "hostile/driver.h"
#include <algorithm>
#include <sstream>

namespace hostile
{
    // GoogleTest finds this by its name and the argument's namespace, so both must stay. A
    // two-list configuration reads like "name (seed 7, 5 + 3 items, both ways, failing
    // insertions)".
    void PrintTo(const DriverConfig& config, std::ostream* os)
    {
        // Indexed by the numeric value of the partnership, so the order here must follow the
        // enumerators, and a new one needs its own text.
        static const char* const partnerships[] = { "alone", "both ways", "left to right only", "changing" };
        *os << config.name << " (seed " << config.seed << ", ";
        for (size_t i = 0; i < config.lists.size(); ++i)
            *os << (i ? " + " : "") << config.lists[i].nItems;
        *os << " items";
        if (config.lists.size() > 1)
            *os << ", " << partnerships[static_cast<int>(config.partnership)];
        *os << (config.bFailInserts ? ", failing insertions)" : ")");
    }

    // One roll from 0 to 99 picks a kind of place through rising thresholds, so the gap between
    // two thresholds is that kind's share in percent. The point is in the list's client
    // coordinates, and `where` gets the literal the history prints.
    POINT Dice::RandomPoint(const ListGeometry& g, const char*& where)
    {
        const int nWidth = g.nWidth;
        const int nHeight = g.nHeight;
        const int nItemHeight = g.nItemHeight;
        // Items end at the last item's bottom in a short list; otherwise they fill the whole
        // height.
        const int nItemsBottom = g.bShort ? g.nLastBottom : nHeight;
        const int x = Range(1, nWidth - 2);
        // Drawn before the roll even though only the left and right places use it. Moving this
        // draw would shift the results of the draws after it, and with them the run a seed gives.
        const int y = Range(0, nHeight - 1);
        const unsigned r = Rand(100);
        if (r < 50)
        {
            where = "on an item";
            return POINT{ x, Range(0, nItemsBottom - 1) };
        }
        if (r < 54)
        {
            // Exactly on an item's top edge: where the drop markers go.
            where = "on an item's top edge";
            // Whole rows only: a bottom of 50 with items 16 high gives 3 rows and the edges 0, 16
            // and 32. The minimum of 1 keeps the range valid when less than one row fits.
            const int nRows = std::max(nItemsBottom / nItemHeight, 1);
            return POINT{ x, Range(0, nRows - 1) * nItemHeight };
        }
        // A list that is not short has no such place, so its rolls 54 to 59 fall through to the
        // next test: the row y = height then gets 10 percent instead of 4.
        if (r < 60 && g.bShort)
        {
            where = "below the last item";
            return POINT{ x, Range(g.nLastBottom, nHeight - 1) };
        }
        if (r < 64)
        {
            where = "on the row y = height";
            // Client rows run from 0 to nHeight - 1, so this is the first row outside.
            return POINT{ x, nHeight };
        }
        if (r < 66)
        {
            where = "on the first or last row";
            return POINT{ x, Chance(50) ? 0 : nHeight - 1 };
        }
        if (r < 71)
        {
            where = "above";
            return POINT{ x, -Range(1, 3 * nItemHeight) };
        }
        if (r < 76)
        {
            where = "below";
            return POINT{ x, nHeight + Range(1, 3 * nItemHeight) };
        }
        if (r < 80)
        {
            where = Chance(50) ? "far above" : "far below";
            const int d = Range(4 * nItemHeight, 3000);
            // The fifth character tells "far above" from "far below", and the first does the same
            // for "left" and "right" further down. Rewording these texts can therefore move the
            // points.
            return POINT{ x, where[4] == 'a' ? -d : nHeight + d };
        }
        if (r < 86)
        {
            where = Chance(50) ? "left" : "right";
            const int d = Range(0, 40);
            // With d at 0 this is the column directly outside, -1 or nWidth. The y stays within
            // the list's height, so only the side is left.
            return POINT{ where[0] == 'l' ? -1 - d : nWidth + d, y };
        }
        if (r < 93)
        {
            where = "a corner";
            const int dx = Range(0, 40);
            const int dy = Range(1, 3 * nItemHeight);
            return POINT{ Chance(50) ? -1 - dx : nWidth + dx, Chance(50) ? -dy : nHeight + dy };
        }
        where = "far away";
        // x is at least 500 pixels outside, while y may still be level with the list. Braces
        // evaluate their values left to right, which fixes the order of the draws; a call with
        // parentheses would not.
        return POINT{ Chance(50) ? -Range(500, 3000) : nWidth + Range(500, 3000),
                      Chance(50) ? -Range(0, 3000) : Range(0, 3000) };
    }

    // Unlike RandomPoint, this stays within the client area. "Inside" includes the empty space
    // under the items: a short list gets it a quarter of the time, and a full list skips that
    // roll.
    POINT Dice::PointInside(const ListGeometry& g, const char*& where)
    {
        const int nItemsBottom = g.bShort ? g.nLastBottom : g.nHeight;
        if (g.bShort && Chance(25))
        {
            where = "below the last item";
            return POINT{ Range(1, g.nWidth - 2), Range(g.nLastBottom, g.nHeight - 1) };
        }
        where = "on an item";
        return POINT{ Range(1, g.nWidth - 2), Range(0, nItemsBottom - 1) };
    }

    // The offsets start at 1 above but at 0 below, because row 0 is still inside and row nHeight
    // already outside. With a height of 100 and items 16 high, y lies in -32 to -1 or in 100 to
    // 132.
    POINT HostileDriver::BeyondEdge(int i, const char*& where)
    {
        const ListGeometry& g = geometry[i];
        const int x = Range(1, g.nWidth - 2);
        if (Chance(50))
        {
            where = "just above the top edge";
            return POINT{ x, -Range(1, 2 * g.nItemHeight) };
        }
        where = "just below the bottom edge";
        return POINT{ x, g.nHeight + Range(0, 2 * g.nItemHeight) };
    }

    // Sets the event's list, point and description together, since the point means something only
    // in the coordinates of that list. Aims at the partner fall back to nList itself when it has
    // none.
    void HostileDriver::AimAt(Aim aim, int nList, Event& e)
    {
        const int nOther = Other(nList) != -1 ? Other(nList) : nList;
        switch (aim)
        {
        case Aim::Inside:
            e.nList = nList;
            e.pt = PointInside(geometry[nList], e.where);
            break;
        case Aim::Anywhere:
            e.nList = nList;
            e.pt = RandomPoint(geometry[nList], e.where);
            break;
        case Aim::PartnerInside:
            e.nList = nOther;
            e.pt = PointInside(geometry[nOther], e.where);
            break;
        case Aim::PartnerBeyond:
            e.nList = nOther;
            e.pt = BeyondEdge(nOther, e.where);
            break;
        case Aim::BeyondEdge:
            e.nList = nList;
            e.pt = BeyondEdge(nList, e.where);
            break;
        case Aim::Between:
        {
            if (Lists() < 2)
            {
                // With a single list there is no gap to aim at.
                AimAt(Aim::Anywhere, nList, e);
                break;
            }
            // Window rectangles come in screen coordinates. Each is mapped as two points, its
            // corners, into the dialog's client area.
            RECT rects[2];
            for (int i = 0; i < 2; ++i)
            {
                ::GetWindowRect(hLists[i], &rects[i]);
                ::MapWindowPoints(NULL, dlg.m_hWnd, reinterpret_cast<POINT*>(&rects[i]), 2);
            }
            // kMaxLists is no list's index: it marks a point given in the dialog's coordinates.
            e.nList = kMaxLists;
            e.where = "between the lists";
            // A rectangle's right edge is exclusive, so the gap starts at that very column and
            // ends one before the second list. This needs list 0 to stand left of list 1.
            e.pt = POINT{ Range(rects[0].right, rects[1].left - 1), Range(rects[0].top - 10, rects[0].bottom + 10) };
            break;
        }
        case Aim::Mouse:
            // AimMouse draws an aim and calls AimAt again, so a mouse mix that named Aim::Mouse
            // would come back here for another draw.
            AimMouse(e);
            break;
        case Aim::Hover:
            // List and point are copied as a pair, which repeats the last move exactly, as a
            // pointer at rest would.
            e.nList = lastMove.nList;
            e.pt = lastMove.pt;
            e.where = "where the last move went";
            break;
        }
    }

    // A point for a mouse message that belongs to no gesture, as the mix aims them.
    void HostileDriver::AimMouse(Event& e)
    {
        const AimWeight* pAim = Pick(GetParam().pMix->mouse, 100);
        const Aim aim = pAim != nullptr ? pAim->aim : Aim::Anywhere;
        // Between uses both lists, so no list is picked for it; 0 also fits the case of a single
        // list.
        AimAt(aim, aim == Aim::Between ? 0 : PickList(), e);
    }

    // Three stages, the first that applies winning: a pump while a drag scrolls, the next step of
    // a gesture under way, or a fresh event from the mix. The first two read the live state of the
    // lists, so the events depend on how the control behaved as well as on the dice.
    Event HostileDriver::RandomEvent()
    {
        const Mix& mix = *GetParam().pMix;
        Event e;
        const int nDragger = Dragger();
        if (nDragger != -1 && dlg.lists[nDragger].ScrollInterval() != 0 && Chance(25))
        {
            // Let the scroll timer tick now and then.
            e.kind = Kind::Pump;
            e.dwMs = Rand(31);
            return e;
        }
        // Left to chance alone most presses would be followed by something else than a move, and
        // most drags would end otherwise than by a release: now and then the gesture goes on.
        const int nPicker = Picker();
        if (nPicker != -1 && Chance(dlg.lists[nPicker].Captured() ? mix.nGoOnDragging : mix.nGoOnPicked))
        {
            // Only a list that has captured can get the release; one that has merely picked goes
            // on with a move. With nGoOnDragging at 80, this roll gives a release in 28 percent of
            // cases and a move in 52.
            e.kind = dlg.lists[nPicker].Captured() && Chance(35) ? Kind::Up : Kind::Move;
            // A button-up message does not count the released button among its flags, while a
            // dragging move does.
            e.nFlags = e.kind == Kind::Move ? MK_LBUTTON : 0;
            const AimWeight* pAim = Pick(e.kind == Kind::Up ? mix.goOnRelease : mix.goOnMove, 100);
            AimAt(pAim != nullptr ? pAim->aim : Aim::Mouse, nPicker, e);
            return e;
        }

        // A first choice only: the cases that aim through AimMouse may replace it, along with the
        // point.
        e.nList = PickList();
        const EventWeight* pWeight = Pick(mix.events, 1000);
        // The fallback must be a kind whose case does not read pWeight, which is null then.
        // CancelMode ends in the default case.
        e.kind = pWeight != nullptr ? pWeight->kind : Kind::CancelMode;
        switch (e.kind)
        {
        case Kind::Down:
            // wFirst adds the mix's own flags, such as MK_CONTROL or MK_SHIFT, to the button.
            e.nFlags = MK_LBUTTON | static_cast<UINT>(pWeight->wFirst);
            if (Chance(mix.nPressOnItem))
                AimAt(Aim::Inside, e.nList, e);
            else
                AimMouse(e);
            break;
        case Kind::DblClk:
        case Kind::Up:
            e.nFlags = (e.kind == Kind::DblClk ? MK_LBUTTON : 0) | static_cast<UINT>(pWeight->wFirst);
            AimMouse(e);
            break;
        case Kind::Move:
            // The rest, 15 percent, are moves without the button, even if a press came before and
            // no release did.
            e.nFlags = (Chance(85) ? MK_LBUTTON : 0) | static_cast<UINT>(pWeight->wFirst);
            AimMouse(e);
            break;
        case Kind::Timer:
        {
            // Besides the two scroll timers there are other ids: CheckEvent demands that a tick of
            // any id but those two leaves a list at rest unchanged.
            static const WPARAM ids[] = { IDT_SCROLL_DOWN, IDT_SCROLL_UP, 0, 1, 555 };
            e.wParam = ids[Rand(5)];
            break;
        }
        case Kind::Pump:
            e.dwMs = Rand(31);
            break;
        case Kind::VScroll:
        {
            static const WORD codes[] = { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                          SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM,
                                          SB_ENDSCROLL };
            const WORD nCode = codes[Rand(9)];
            // Code in the low word, position in the high word, as WM_VSCROLL packs them. The
            // position may equal the count, one past the last item.
            e.wParam = MAKEWPARAM(nCode, static_cast<WORD>(Range(0, Count(e.nList))));
            break;
        }
        case Kind::Key:
        {
            static const WPARAM keys[] = { VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END };
            e.wParam = keys[Rand(6)];
            break;
        }
        case Kind::AltKey:
            e.wParam = Chance(50) ? pWeight->wFirst : pWeight->wSecond;
            break;
        case Kind::Edit:
        {
            // Edits keep each list within a few items of its first length.
            const int nCount = Count(e.nList);
            // With 10 items and a slack of 3, the count stays between 7 and 13. At 13 the insert
            // and add rolls fall through to Delete, 17 of 20; at 7 the delete rolls fall through
            // to Reset, 9 of 20.
            const int nItems = ListSetupOf(e.nList).nItems;
            const int nSlack = ListSetupOf(e.nList).nSlack;
            const unsigned k = Rand(20);
            if (k < 7 && nCount < nItems + nSlack)
            {
                e.kind = Kind::Insert;
                // LB_INSERTSTRING takes -1 as the end of the list, and the count itself also
                // appends.
                e.wParam = static_cast<WPARAM>(Range(-1, nCount));
            }
            else if (k < 10 && nCount < nItems + nSlack)
                e.kind = Kind::Add;
            else if (k < 17 && nCount > 0 && nCount > nItems - nSlack)
            {
                e.kind = Kind::Delete;
                e.wParam = static_cast<WPARAM>(Range(0, nCount - 1));
            }
            else if (k < 19)
                e.kind = Kind::Reset;
            else
                e.kind = Kind::SetCount;
            break;
        }
        case Kind::ArmHandler:
            // A mix that gives ArmHandler a weight must name at least one handler, as the index is
            // drawn from their number.
            e.wParam = static_cast<WPARAM>(mix.handlers[Rand(static_cast<unsigned>(mix.handlers.size()))]);
            // Inside LBN_SELCHANGE, or one of the notifications the mix names.
            if (!mix.handlerCodes.empty())
            {
                // The extra value stands for LBN_SELCHANGE: with three codes named, each of the
                // four has one chance in four.
                const unsigned n = Rand(static_cast<unsigned>(mix.handlerCodes.size()) + 1);
                e.nFlags = n < mix.handlerCodes.size() ? mix.handlerCodes[n] : LBN_SELCHANGE;
            }
            break;
        case Kind::RealDoubleClick:
        {
            const ListGeometry& g = geometry[e.nList];
            e.where = "on an item";
            e.pt = PointInside(g, e.where);
            // Takes the description of the release point, which the history leaves out; e.where
            // keeps that of the press.
            const char* pszTo = "";
            e.ptTo = Chance(80) ? PointInside(g, pszTo) : RandomPoint(g, pszTo);
            // Real input may land a pixel off: the release is clearly inside or outside.
            if (e.ptTo.x >= -3 && e.ptTo.x <= g.nWidth + 2 && e.ptTo.y >= -3 && e.ptTo.y <= g.nHeight + 2)
            {
                // In a list 100 wide, an x from -3 to 102 is brought into 3 to 96, provided y is
                // near or inside too. A point farther out on either axis stays as it is. The casts
                // give min and max one type, since POINT holds LONGs.
                e.ptTo.x = std::min(std::max(static_cast<int>(e.ptTo.x), 3), g.nWidth - 4);
                e.ptTo.y = std::min(std::max(static_cast<int>(e.ptTo.y), 3), g.nHeight - 4);
            }
            break;
        }
        case Kind::Repartner:
            // The value indexes the four changes that Describe names.
            e.wParam = Rand(4);
            break;
        default:
            break;
        }
        return e;
    }

    std::string Describe(POINT pt)
    {
        std::ostringstream os;
        os << "(" << pt.x << "," << pt.y << ")";
        return os.str();
    }

    // Has external linkage, unlike the helpers below, because the messages of CheckEvent use it
    // too.
    const char* KeyName(WPARAM vk)
    {
        switch (vk)
        {
        case VK_DOWN: return "VK_DOWN";
        case VK_UP: return "VK_UP";
        case VK_NEXT: return "VK_NEXT";
        case VK_PRIOR: return "VK_PRIOR";
        case VK_HOME: return "VK_HOME";
        case VK_END: return "VK_END";
        case VK_LEFT: return "VK_LEFT";
        case VK_RIGHT: return "VK_RIGHT";
        }
        return "VK_?";
    }

    namespace
    {
        const char* ScrollName(WORD nCode)
        {
            switch (nCode)
            {
            case SB_LINEUP: return "SB_LINEUP";
            case SB_LINEDOWN: return "SB_LINEDOWN";
            case SB_PAGEUP: return "SB_PAGEUP";
            case SB_PAGEDOWN: return "SB_PAGEDOWN";
            case SB_THUMBPOSITION: return "SB_THUMBPOSITION";
            case SB_THUMBTRACK: return "SB_THUMBTRACK";
            case SB_TOP: return "SB_TOP";
            case SB_BOTTOM: return "SB_BOTTOM";
            case SB_ENDSCROLL: return "SB_ENDSCROLL";
            }
            return "SB_?";
        }

        const char* HandlerName(WPARAM nHandler)
        {
            // Indexed by the handler's number, so the order matters. Each text completes the
            // sentence "the parent's next ... handler".
            static const char* const names[] = { "moves the focus", "disables the list", "hides the list",
                                                 "refills the list", "ends the dialog", "destroys the dialog",
                                                 "ends the partnership", "destroys the list's window",
                                                 "deletes the list's object", "deletes an item of the list",
                                                 "inserts an item into the list", "shows a message box" };
            return nHandler < _countof(names) ? names[nHandler] : "?";
        }

        const char* CodeName(UINT nCode)
        {
            switch (nCode)
            {
            case DDLN_BEGINDRAG: return "DDLN_BEGINDRAG";
            case DDLN_CANDROP: return "DDLN_CANDROP";
            case DDLN_MOVED: return "DDLN_MOVED";
            case DDLN_TAKEN: return "DDLN_TAKEN";
            case DDLN_GIVEN: return "DDLN_GIVEN";
            case DDLN_DRAGCANCELLED: return "DDLN_DRAGCANCELLED";
            case LBN_DBLCLK: return "LBN_DBLCLK";
            case kCanDropAtRelease: return "DDLN_CANDROP at a release";
            case DL_DROPPED: return "DL_DROPPED (the platform's drag list)";
            }
            // Any code without a case reads as LBN_SELCHANGE, so a new notification needs its own
            // case to be told apart in the history.
            return "LBN_SELCHANGE";
        }
    }

    // Gives one line for the history. This member hides the free Describe for points, hence the
    // hostile:: in front of those calls.
    std::string HostileDriver::Describe(const Event& e) const
    {
        std::ostringstream os;
        // Which list an event went to, when there is more than one.
        const std::string strOn = Lists() > 1 ? "[" + std::string(ListName(e.nList)) + "] " : std::string();
        // Mouse events name their list behind the point, the others in a prefix. Between aims pass
        // kMaxLists, so ListName must accept that as well.
        const std::string strOf = Lists() > 1 ? " of the " + std::string(ListName(e.nList)) : std::string();
        // MK_LBUTTON is left out: presses imply it, and a move prints it itself.
        const std::string strKeys = std::string((e.nFlags & MK_CONTROL) ? "MK_CONTROL " : "") +
                                    ((e.nFlags & MK_SHIFT) ? "MK_SHIFT " : "");
        switch (e.kind)
        {
        case Kind::Down: os << "WM_LBUTTONDOWN " << strKeys << hostile::Describe(e.pt) << " " << e.where << strOf; break;
        case Kind::DblClk: os << "WM_LBUTTONDBLCLK " << strKeys << hostile::Describe(e.pt) << " " << e.where << strOf; break;
        case Kind::Up: os << "WM_LBUTTONUP " << strKeys << hostile::Describe(e.pt) << " " << e.where << strOf; break;
        case Kind::Move:
            os << "WM_MOUSEMOVE " << ((e.nFlags & MK_LBUTTON) ? "MK_LBUTTON " : "no button ") << strKeys
               << hostile::Describe(e.pt) << " " << e.where << strOf;
            break;
        case Kind::Timer: os << strOn << "WM_TIMER id " << e.wParam << " sent"; break;
        case Kind::Pump: os << "pump " << e.dwMs << " ms"; break;
        case Kind::StealCapture: os << "SetCapture(OK button)"; break;
        case Kind::ReleaseCapture: os << "ReleaseCapture()"; break;
        case Kind::FocusAway: os << "SetFocus(OK button)"; break;
        case Kind::FocusBack: os << strOn << "SetFocus(list)"; break;
        case Kind::Escape: os << strOn << "post VK_ESCAPE to the list"; break;
        case Kind::Disable: os << strOn << "EnableWindow(list, FALSE)"; break;
        case Kind::Enable: os << strOn << "EnableWindow(list, TRUE)"; break;
        case Kind::VScroll:
            os << strOn << "WM_VSCROLL " << ScrollName(LOWORD(e.wParam)) << " pos " << HIWORD(e.wParam);
            break;
        case Kind::Key: os << strOn << "post WM_KEYDOWN " << KeyName(e.wParam) << " to the list"; break;
        case Kind::AltKey: os << strOn << "WM_SYSKEYDOWN Alt+" << KeyName(e.wParam) << " sent"; break;
        case Kind::CancelMode: os << strOn << "WM_CANCELMODE sent"; break;
        // The cast brings back the -1 that a WPARAM would print as a huge unsigned number.
        case Kind::Insert: os << strOn << "LB_INSERTSTRING at " << static_cast<int>(e.wParam) << " sent"; break;
        case Kind::Add: os << strOn << "LB_ADDSTRING sent"; break;
        case Kind::Delete: os << strOn << "LB_DELETESTRING " << e.wParam << " sent"; break;
        case Kind::Reset: os << strOn << "LB_RESETCONTENT and a refill sent"; break;
        case Kind::SetCount: os << strOn << "LB_SETCOUNT sent"; break;
        case Kind::ArmHandler:
            os << "the parent's next " << CodeName(e.nFlags) << " handler " << HandlerName(e.wParam);
            // Here nList is no fixed list but a role: 0 is whichever list sends the notification,
            // anything else the other one.
            if (Lists() > 1)
                os << (e.nList == 0 ? " (the list that sends it)" : " (the other list)");
            break;
        case Kind::RealDoubleClick:
            os << strOn << "real click and press " << hostile::Describe(e.pt) << ", drag to "
               << hostile::Describe(e.ptTo) << ", release";
            break;
        case Kind::Hide: os << strOn << "ShowWindow(list, SW_HIDE)"; break;
        case Kind::Show: os << strOn << "ShowWindow(list, SW_SHOW)"; break;
        case Kind::Repartner:
        {
            // The order must match the values of Repartner: 1, for example, lets the left list
            // give to the right one only.
            static const char* const changes[] = { "RemovePartner", "left AddPartner(right, one way)",
                                                   "right AddPartner(left, one way)", "AddPartner both ways" };
            os << changes[e.wParam % 4];
            break;
        }
        // RandomEvent turns each Edit into a concrete kind, so its events do not reach this text.
        case Kind::Edit: os << "an edit"; break;
        }
        return os.str();
    }
}
