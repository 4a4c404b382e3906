/// An ordered list of analysis objects that either owns them or only points at objects owned elsewhere, as the
/// working view of a tree's descendants does.
#pragma once

#include "analysis/analysis_progress.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace partora::analysis {

template <class T>
class PointerList {
public:
    PointerList() = default;
    PointerList(const PointerList&) = delete;
    PointerList& operator=(const PointerList&) = delete;
    ~PointerList() { RemoveAll(); }

    /// Null outside the list.
    T* At(int index) const { return Holds(index) ? m_elements[index] : nullptr; }
    int Count() const { return static_cast<int>(m_elements.size()); }

    /// An owning list takes `element` over.
    void Append(T* element) { m_elements.push_back(element); }
    void Append(std::unique_ptr<T> element) { Append(element.release()); }
    /// The same objects, in their order; `other` keeps owning them.
    void AppendAll(const PointerList& other)
    {
        m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
    }
    void ReplaceAt(int index, T* element)
    {
        if (Holds(index))
            Discard(std::exchange(m_elements[index], element));
    }
    void RemoveAt(int index)
    {
        if (Holds(index)) {
            T* removed = m_elements[index];
            m_elements.erase(m_elements.begin() + index);
            Discard(removed);
        }
    }
    /// From the last element to the first.
    void RemoveAll()
    {
        while (!m_elements.empty()) {
            T* removed = m_elements.back();
            m_elements.pop_back();
            Discard(removed);
        }
    }

    /// `less` orders two elements.
    template <class Less>
    void Sort(Less less)
    {
        std::sort(m_elements.begin(), m_elements.end(), [&](const T* a, const T* b) { return less(*a, *b); });
    }
    /// In a list sorted by `compare`, which answers below zero, zero or above zero as `Sort`'s order has the element
    /// before, at or after the key. Null when nothing matches.
    template <class Key, class Compare>
    T* Find(const Key& key, Compare compare) const
    {
        const auto found = std::lower_bound(m_elements.begin(), m_elements.end(), key,
                                            [&](const T* element, const Key& k) { return compare(*element, k) < 0; });
        return found != m_elements.end() && compare(**found, key) == 0 ? *found : nullptr;
    }

    /// Calls `step` (list, element, index) for each element in turn, and after each moves the progress box on to
    /// the share of the list done.
    template <class Step>
    void ForEachWithProgress(Step step)
    {
        constexpr int kFull = 100;
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            step(*this, m_elements[i], i);
            ShowProgress({}, (i * kFull + kFull) / count);
        }
    }

    bool IsOwning() const { return m_owning; }
    void SetOwning(bool owning) { m_owning = owning; }

private:
    bool Holds(int index) const { return index >= 0 && index < Count(); }
    void Discard(T* element) const
    {
        if (m_owning)
            std::default_delete<T>{}(element);
    }

    std::vector<T*> m_elements;
    bool m_owning = true;
};

}  // namespace partora::analysis
