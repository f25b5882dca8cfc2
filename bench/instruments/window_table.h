// Which object a subclassed window belongs to, found in-process: a small table keyed by the
// window handle. A window property would cost a wineserver round trip on every message under
// Wine, and an instrument must not cost one variant more than another.
#pragma once
#include <windows.h>

namespace bench
{
    template <class T, int nSlots = 32>
    class CWindowTable
    {
    public:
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
