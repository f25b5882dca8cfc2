// CDropMarker: the line that shows where a dragged item will land. It owns where the marker is
// to stand and whether the last paint drew it, its form (a solid line where a release would drop
// the item, a dotted one where a release would cancel), its thickness (two pixels at 96 DPI,
// scaled with the list's DPI), the rows a position covers, its colour (the list's text colour),
// painting it on top of the list box's own paint, and taking it away by having the list box
// repaint exactly those rows, straight into its client area.
//
// While the list's state stays as it is (its items, top row, selection, focus, size: every message
// that may change them is seen by FollowMessage), the marker keeps the list box's paint of the
// whole client area in a bitmap, made by the same WM_PRINTCLIENT, and puts the old marker's rows
// back from it: a move then costs no paint at all. The bitmap lives only while a marker stands.
//
// The list box's paint may run the parent's code (WM_CTLCOLORLISTBOX; an owner-drawn list's
// WM_DRAWITEM): every paint is a call-out on the control's chain, and nothing is touched after
// one that ended the list.
//
// A drop position is the index of the item the drop goes in front of, or -1 for the end
// position below the last item. Owned by CDragAndDropListBox; the list's own drag and its role
// as a partner's drop target move it through the control, never both at once.
#pragma once
#include "afxwin.h"
#include "CallOut.h"

class CDropMarker
{
public:
    CDropMarker(CListBox& list, CCallOutChain& callOuts);
    ~CDropMarker();

    // Moves the marker at once: the list box repaints the rows where it stood, and the marker is
    // drawn at nPosition.
    void Show(int nPosition);
    // Takes the marker away at once.
    void Hide();
    // Whether a release would drop the item where the pointer is: solid if so, dotted if it would
    // cancel; a marker in view changes its form at once. Kept until told otherwise.
    void SetDrops(BOOL bDrops);
    // No marker any more, without a repaint: the caller repaints the whole list, or its window
    // is gone.
    void Forget()
    {
        m_bWanted = FALSE;
        m_bPainted = FALSE;
        FreeKept();
    }
    // Draws the marker, if it is to stand in view, after the list box has painted into hDC.
    void Paint(HDC hDC);
    // Draws it again over what the list box has just painted straight onto the screen.
    void Repaint();
    // Every message the list receives, before it is handled: one that may change what the list
    // box paints makes the kept paint stale.
    void FollowMessage(UINT message)
    {
        if (m_bSteady && !IsPaintNeutral(message))
            m_bSteady = m_bKept = FALSE;
    }

    BOOL IsWanted() const { return m_bWanted; }
    BOOL IsPainted() const { return m_bPainted; }
    BOOL Drops() const { return m_bDrops; }
    int Position() const { return m_nPosition; }

    // The marker's thickness in pixels at a DPI.
    static int ThicknessAt(UINT nDpi);
    int GetThickness() const;
    // The marker's rows for a drop position, clipped to the client area; FALSE if the position
    // is out of view or names no place.
    BOOL GetRect(int nPosition, CRect& rectMarker) const;
    COLORREF GetColor(HDC hDC) const;

private:
    CListBox& m_list;
    CCallOutChain& m_callOuts;
    int m_nPosition;   // where the marker is to stand
    BOOL m_bWanted;    // a marker is to stand at m_nPosition
    BOOL m_bPainted;   // the last paint drew it at m_nPosition
    BOOL m_bDrops;     // solid; FALSE: dotted
    HBRUSH m_hbrDots;  // the dotted form's pattern, for dots of m_nDotSize pixels
    HBITMAP m_hbmDots;
    int m_nDotSize;
    BOOL m_bSteady;    // no message that may change the list's paint since the marker was last drawn
    BOOL m_bKept;      // m_hdcKept holds the list box's paint of the current state
    HDC m_hdcKept;     // a memory DC with m_hbmKept, the size of the client area, selected
    HBITMAP m_hbmKept;
    HGDIOBJ m_hbmKeptOld;
    SIZE m_sizeKept;

    // Messages that neither change the list nor what it paints: queries, the paints themselves,
    // the pointer's moves (the list box does not see a drag's).
    static BOOL IsPaintNeutral(UINT message);
    // The old marker's rows in hDC as the list box paints them: from the kept paint, made now
    // if the list has been steady since the marker was drawn, else by the list box's paint
    // clipped to them. FALSE: the paint ended the list.
    BOOL RestoreRows(HDC hDC, const CRect& rectRows, const CCallOut& callOut);
    void FreeKept();

    // The dotted form's pattern brush for dots of nSize pixels, made once per size.
    HBRUSH DotsBrush(int nSize);
    // The list box paints the rows of rectRows again into hDC, its own client DC. FALSE: its
    // paint ended the list (callOut), and nothing may be touched.
    BOOL PaintListRows(HDC hDC, const CRect& rectRows, const CCallOut& callOut);
    // The marker's rows where the last paint drew it; FALSE if it drew none.
    BOOL GetPaintedRect(CRect& rectMarker) const { return m_bPainted && GetRect(m_nPosition, rectMarker); }

    CDropMarker(const CDropMarker&);
    CDropMarker& operator=(const CDropMarker&);
};
