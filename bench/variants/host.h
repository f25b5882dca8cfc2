// The variants compared, each in the same dialog: the program's own template IDD_MAIN_DIALOG,
// created modeless by one host class, with the same recorders under the list and the dialog.
//
//   control    CDragAndDropListBox attached to the list as the program attaches it
//   draglist   the Common Controls drag list: MakeDragList on the plain list box, the dialog
//              answering the registered DRAGLISTMSGSTRING message (DL_BEGINDRAG, DL_DRAGGING
//              with LBItemFromPt and DrawInsert, DL_DROPPED, DL_CANCELDRAG)
//   naive      the list box subclassed so that every move of a drag invalidates and repaints
//              the whole list, the marker painted after the list box's own painting
//   onchange   the same, repainting only on the moves that change the drop position
//   floor      the floor (bench/variants/floor_list.h): the marker saved under, the drop
//              without bookkeeping
//   plain      the list box alone (baselines only)
#pragma once
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "floor_list.h"
#include "naive_list.h"
#include "resource.h"
#include "../instruments/recorder.h"

namespace bench
{
    enum Variant
    {
        kControl,
        kDragList,
        kNaive,
        kOnChange,
        kFloor,
        kPlain
    };

    const char* VariantName(Variant variant);

    // Registers the drag list's message; once, before any host is made.
    void RegisterDragListMessage();

    // Opens the control's drop position to the benchmark; no behaviour of its own.
    class CBenchListBox : public CDragAndDropListBox
    {
    public:
        int DropIndex() const { return GetDropIndex(); }
    };

    class CBenchDlg : public CDialog
    {
    public:
        CBenchDlg(Variant variant, bool bRecorders) : CDialog(IDD_MAIN_DIALOG), m_variant(variant), m_bRecorders(bRecorders) {}

        Variant m_variant;
        bool m_bRecorders;
        CBenchListBox m_wndList;
        CNaiveList m_naive;
        CFloorList m_floor;
        CRecorder listRecorder;
        CRecorder dialogRecorder;
        HWND hList = NULL;

    protected:
        void DoDataExchange(CDataExchange* pDX) override;
        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    private:
        LRESULT OnDragList(const DRAGLISTINFO* pInfo);

        // The drag list's drag, as its DL_ notifications tell it.
        int m_nDragListFrom = -1;
    };

    // A dialog of the variant with nItems items "Item 1".. (item data 1000 + n), shown at one
    // of four places on the screen that do not overlap (so that several hosts can take turns
    // sample by sample), painted; the list scrolled to the top.
    struct Host
    {
        Host(Variant variant, int nItems, int nPlace = 0, bool bRecorders = true);
        ~Host();
        Host(const Host&) = delete;
        Host& operator=(const Host&) = delete;

        // Brings the dialog to the front with the focus on its list, as before a gesture.
        void Activate();

        RECT ItemRect(int nIndex) const;
        // Points in item nIndex: near its top, in its middle, near its bottom.
        POINT Top(int nIndex) const;
        POINT Mid(int nIndex) const;
        POINT Bottom(int nIndex) const;
        // In the middle of item nIndex, just beyond the system's drag rectangle around Mid():
        // the first move of a drag, which starts it whether or not the list waits for the
        // pointer to leave that rectangle.
        POINT Start(int nIndex) const;
        // A point in the list's coordinates nBand item heights below its bottom edge.
        POINT Below(int nBand, int nOffset = 1) const;
        RECT Client() const;
        int ItemHeight() const;
        int TopIndex() const;
        int Count() const;
        void SetTopIndex(int nTop);

        CBenchDlg dlg;
        HWND hList = NULL;
    };
}
