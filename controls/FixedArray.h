// CFixedArray: a heap array whose size is set once per use, for the few places where the control
// handles several items at once (the selected items of a drag). The shipped program carries no
// std::vector; this is all it needs of one. Not copyable; SetSize discards the contents.
#pragma once
#include <cstddef>
#include <new>

template <class T>
class CFixedArray
{
public:
    CFixedArray() : m_pData(NULL), m_nSize(0) {}
    ~CFixedArray() { delete[] m_pData; }

    // FALSE, with the array empty, if the memory could not be had.
    bool SetSize(int nSize)
    {
        delete[] m_pData;
        m_pData = NULL;
        m_nSize = 0;
        if (nSize <= 0)
            return true;
        m_pData = new (std::nothrow) T[static_cast<size_t>(nSize)];
        if (m_pData == NULL)
            return false;
        m_nSize = nSize;
        return true;
    }
    void Swap(CFixedArray& other)
    {
        T* pData = m_pData;
        m_pData = other.m_pData;
        other.m_pData = pData;
        const int nSize = m_nSize;
        m_nSize = other.m_nSize;
        other.m_nSize = nSize;
    }
    int GetSize() const { return m_nSize; }
    T& operator[](int n) { return m_pData[n]; }
    const T& operator[](int n) const { return m_pData[n]; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

private:
    T* m_pData;
    int m_nSize;

    CFixedArray(const CFixedArray&);
    CFixedArray& operator=(const CFixedArray&);
};
