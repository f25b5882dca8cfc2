// A parent that records what a CDragAndDropListBox tells and asks it (WM_NOTIFY) and its
// LBN_SELCHANGE commands, answers the questions as a test says, and keeps its own model of its
// lists (their item data, in order) from the notifications alone.
#pragma once
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "testing.h"
#include "listhost.h"
#include <functional>
#include <map>
#include <vector>

namespace testing_support
{
    // One notification or LBN_SELCHANGE as the parent received it.
    struct Event
    {
        HWND hwndFrom;
        UINT nCode;            // a DDLN_ code, or LBN_SELCHANGE for the command
        NMDRAGLISTBOX nm;      // zero for the command; its pointers are not kept
        std::vector<int> items;          // nm.piItems, copied
        std::vector<DWORD_PTR> data;     // nm.pdwItemData, copied
    };

    class NotifyRecord
    {
    public:
        std::vector<Event> events;
        // The parent's answer to a question: nonzero refuses.
        std::function<LRESULT(const NMDRAGLISTBOX&)> answer;
        // Runs inside the handling of every notification, once it is recorded.
        std::function<void(const NMDRAGLISTBOX&)> onNotify;
        // The parent's own model of its lists: the item data, in order.
        std::map<HWND, std::vector<DWORD_PTR>> model;

        // Starts the model of a list from what it holds.
        void Track(HWND hList)
        {
            model[hList].clear();
            for (const ListItem& item : ReadList(hList))
                model[hList].push_back(item.data);
        }

        void OnSelChange(HWND hList)
        {
            Event event = {};
            event.hwndFrom = hList;
            event.nCode = LBN_SELCHANGE;
            events.push_back(event);
        }

        // A WM_NOTIFY: TRUE and the answer in lResult if it was the control's.
        bool HandleNotify(LPARAM lParam, LRESULT& lResult)
        {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr->code < DDLN_FIRST || pHdr->code > DDLN_LAST)
                return false;
            const NMDRAGLISTBOX& nm = *reinterpret_cast<const NMDRAGLISTBOX*>(lParam);
            Event event = { nm.hdr.hwndFrom, nm.hdr.code, nm, {}, {} };
            if (nm.piItems != nullptr)
                event.items.assign(nm.piItems, nm.piItems + nm.cItems);
            if (nm.pdwItemData != nullptr)
                event.data.assign(nm.pdwItemData, nm.pdwItemData + nm.cItems);
            events.push_back(event);
            Apply(nm);
            lResult = 0;
            if (answer && (nm.hdr.code == DDLN_BEGINDRAG || nm.hdr.code == DDLN_CANDROP))
                lResult = answer(nm);
            if (onNotify)
                onNotify(nm);
            return true;
        }

    private:
        void Apply(const NMDRAGLISTBOX& nm)
        {
            if (model.find(nm.hdr.hwndFrom) == model.end())
                return;
            std::vector<DWORD_PTR>& items = model[nm.hdr.hwndFrom];
            switch (nm.hdr.code)
            {
            case DDLN_MOVED:
                for (int i = nm.cItems - 1; i >= 0; --i)
                    items.erase(items.begin() + nm.piItems[i]);
                items.insert(items.begin() + nm.iTarget, nm.pdwItemData, nm.pdwItemData + nm.cItems);
                break;
            case DDLN_TAKEN:
                items.insert(items.begin() + nm.iTarget, nm.pdwItemData, nm.pdwItemData + nm.cItems);
                break;
            case DDLN_GIVEN:
                for (int i = nm.cItems - 1; i >= 0; --i)
                    items.erase(items.begin() + nm.piItems[i]);
                break;
            }
        }
    };

    inline std::vector<DWORD_PTR> DataOf(HWND hList)
    {
        std::vector<DWORD_PTR> data;
        for (const ListItem& item : ReadList(hList))
            data.push_back(item.data);
        return data;
    }

    // A dialog of two lists, each a CDragAndDropListBox with a recorder under it, whose parent is a
    // NotifyRecord: the template and the two lists' ids are the test's.
    class CTwoListNotifyDlg : public CDialog, public NotifyRecord
    {
    public:
        CTwoListNotifyDlg(UINT nIDTemplate, int nFirstId, int nSecondId)
            : CDialog(nIDTemplate), m_nFirstId(nFirstId), m_nSecondId(nSecondId) {}

        CInspectableListBox m_wndFirst;
        CInspectableListBox m_wndSecond;
        MessageRecorder firstRecorder;
        MessageRecorder secondRecorder;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            firstRecorder.Install(::GetDlgItem(m_hWnd, m_nFirstId));
            secondRecorder.Install(::GetDlgItem(m_hWnd, m_nSecondId));
            DDX_Control(pDX, m_nFirstId, m_wndFirst);
            DDX_Control(pDX, m_nSecondId, m_wndSecond);
        }

        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            if (HIWORD(wParam) == LBN_SELCHANGE)
                OnSelChange(reinterpret_cast<HWND>(lParam));
            return CDialog::OnCommand(wParam, lParam);
        }

        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            LRESULT lResult = 0;
            if (message == WM_NOTIFY && HandleNotify(lParam, lResult))
                return lResult;
            return CDialog::WindowProc(message, wParam, lParam);
        }

    private:
        int m_nFirstId;
        int m_nSecondId;
    };
}
