// A library of the consumer's own, named "controls" as Marlowick's own library once was: the
// package's names are its own and clash with none of the consumer's.
#pragma once

class CTally
{
public:
    void Add() { ++m_nCount; }
    int Count() const { return m_nCount; }

private:
    int m_nCount = 0;
};
