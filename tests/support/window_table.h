// Which object a subclassed window belongs to, found in-process: a small table keyed by the
// window handle, for the tests' recorders and the benchmarks' instruments. A window property
// would cost a wineserver round trip on every message under Wine, and an instrument must not
// cost one variant more than another. One thread; a handle is in the table at most once.
#pragma once
#include <windows.h>

namespace testing_support
{
    template <class T, int nSlots = 32>
    class WindowTable
    {
    public:
        // FALSE if the table is full.
        bool Add(HWND hWnd, T* pObject)
        {
            for (Slot& slot : m_slots)
            {
                if (slot.hWnd == NULL)
                {
                    slot.hWnd = hWnd;
                    slot.pObject = pObject;
                    return true;
                }
            }
            return false;
        }

        // NULL for a window that is not in the table.
        T* Find(HWND hWnd) const
        {
            for (const Slot& slot : m_slots)
            {
                if (slot.hWnd == hWnd)
                    return slot.pObject;
            }
            return NULL;
        }

        void Remove(HWND hWnd)
        {
            for (Slot& slot : m_slots)
            {
                if (slot.hWnd == hWnd)
                    slot = Slot();
            }
        }

    private:
        struct Slot
        {
            HWND hWnd = NULL;
            T* pObject = NULL;
        };
        Slot m_slots[static_cast<size_t>(nSlots)];
    };
}
