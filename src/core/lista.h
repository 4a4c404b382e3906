/// The ordered collection of the score model. It owns its elements, which stay where they are in memory.
#pragma once

#include "core/error_manager.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace partora {

/// Iterating gives `T&`. A walk is by index, so a change of the list under it is safe, but may make it skip an element:
/// remove with `RemoveIf`. As with a pointer, a constant list does not make its elements constant.
/// A list that numbers or places what it holds overrides the three insertions at an end or after an element; the
/// insertion after an element that goes to the top does so by way of the list's own `InsertTop`.
template <class T>
class Lista {
public:
    Lista() = default;
    virtual ~Lista() = default;
    Lista(Lista&&) noexcept = default;
    Lista& operator=(Lista&&) noexcept = default;

    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const Lista* list, int index) : m_list(list), m_index(index) {}

        T& operator*() const { return *m_list->m_elements[m_index]; }
        T* operator->() const { return &**this; }
        Iterator& operator++() { return ++m_index, *this; }
        Iterator& operator--() { return --m_index, *this; }
        Iterator operator++(int) { return {m_list, m_index++}; }
        Iterator operator--(int) { return {m_list, m_index--}; }
        bool operator==(const Iterator& other) const { return Clamped() == other.Clamped(); }

    private:
        int Clamped() const { return m_list ? std::min(m_index, m_list->GetCount()) : 0; }

        const Lista* m_list = nullptr;
        int m_index = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, GetCount()}; }

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    bool IsEmpty() const { return m_elements.empty(); }

    /// These answer null where there is no such element.
    T* GetAt(int index) const { return index >= 0 && index < GetCount() ? m_elements[index].get() : nullptr; }
    T* GetFirst() const { return GetAt(0); }
    T* GetLast() const { return GetAt(GetCount() - 1); }

    /// The element itself, or null when it is not in the list; it is then the one that the next look-up finds at once.
    T* FindNode(const T* element) const
    {
        const int index = IndexOf(element);
        return index < 0 ? nullptr : GetAt(index);
    }

    /// -1 when absent. Takes constant time for the element last asked for and for its neighbours.
    int IndexOf(const T* element) const
    {
        for (const int index : {m_hint, m_hint + 1, m_hint - 1}) {
            if (element && GetAt(index) == element)
                return m_hint = index;
        }
        const auto found = std::ranges::find(m_elements, element, &std::unique_ptr<T>::get);
        return found == m_elements.end() ? -1 : m_hint = static_cast<int>(found - m_elements.begin());
    }

    bool Contains(const T* element) const { return IndexOf(element) >= 0; }

    /// The neighbours of an element; null at the ends, and for an element that is not in the list.
    T* GetNext(const T* element) const
    {
        const int index = IndexOf(element);
        return index < 0 ? nullptr : GetAt(index + 1);
    }
    T* GetPrev(const T* element) const
    {
        const int index = IndexOf(element);
        return index < 0 ? nullptr : GetAt(index - 1);
    }
    /// The walks from either end that callers make without the list's cursor: null past the end, and for null.
    T* NextNode(const T* node) const { return node ? GetNext(node) : nullptr; }
    T* PrevNode(const T* node) const { return node ? GetPrev(node) : nullptr; }

    /// Puts the element at that place, or at the nearer end when the index lies outside the list.
    void InsertAt(int index, std::unique_ptr<T> element)
    {
        m_elements.insert(m_elements.begin() + std::clamp(index, 0, GetCount()), std::move(element));
    }

    /// These answer the new count. Without the memory to insert, the list stays as it was and the fault is reported
    /// under the operation's name; the failure is passed on, for the element handed in is gone with it and nobody may
    /// go on using it.
    virtual int InsertEnd(std::unique_ptr<T> element)
    {
        Inserting("InsertEnd()", GetCount(), std::move(element));
        return GetCount();
    }
    virtual int InsertTop(std::unique_ptr<T> element)
    {
        Inserting("InsertTop()", 0, std::move(element));
        return GetCount();
    }

    /// Answers 1; or 0 when `after` is not in the list, and the element then goes to the top, as it does when `after`
    /// is null.
    virtual int InsertAfter(std::unique_ptr<T> element, const T* after)
    {
        if (!after) {
            InsertTop(std::move(element));
            return 1;
        }
        const int index = IndexOf(after);
        if (index < 0) {
            InsertTop(std::move(element));
            return 0;
        }
        Inserting("InsertAfter()", index + 1, std::move(element));
        return 1;
    }
    /// Right after `node`, an element of this list; a node that is not in it puts the element at the end. A list's own
    /// numbering or placing takes no part in it.
    void InsertAfter(const T* node, std::unique_ptr<T> element)
    {
        const int index = IndexOf(node);
        Inserting("InsertAfter()", index < 0 ? GetCount() : index + 1, std::move(element));
    }

    /// Hands the element over to the caller; null when absent.
    std::unique_ptr<T> Take(const T* element)
    {
        const int index = IndexOf(element);
        if (index < 0)
            return nullptr;
        std::unique_ptr<T> taken = std::move(m_elements[index]);
        m_elements.erase(m_elements.begin() + index);
        return taken;
    }

    /// These hand the element over to the caller; null when the list is empty.
    std::unique_ptr<T> RemoveFirst() { return Take(GetFirst()); }
    std::unique_ptr<T> RemoveLast() { return Take(GetLast()); }

    /// Empties the list and hands every element over to the caller.
    std::vector<std::unique_ptr<T>> Clear() { return std::exchange(m_elements, {}); }

    /// Destroys the element and answers the new count, or 0 when it was absent.
    int Remove(const T* element) { return Take(element) ? GetCount() : 0; }
    /// Destroys the element; nothing happens for null or for one that is not in the list.
    void DeleteNode(const T* node) { Take(node).reset(); }

    /// The elements are destroyed once the list is whole again, so their destructors may look at it.
    template <class Predicate>
    void RemoveIf(Predicate doomed)
    {
        std::vector<std::unique_ptr<T>> removed;
        const auto tail = std::stable_partition(m_elements.begin(), m_elements.end(),
                                                [&](auto& element) { return !doomed(*element); });
        std::move(tail, m_elements.end(), std::back_inserter(removed));
        m_elements.erase(tail, m_elements.end());
    }

    void DeleteAll() { Clear(); }

    /// Hands over the old element. When that is not in the list, nothing changes and the answer is null.
    std::unique_ptr<T> Replace(const T* old, std::unique_ptr<T> replacement)
    {
        const int index = IndexOf(old);
        return index < 0 ? nullptr : std::exchange(m_elements[index], std::move(replacement));
    }

    /// The two exchange their places; nothing changes unless both are in the list.
    void Swap(const T* a, const T* b)
    {
        const int first = IndexOf(a);
        const int second = IndexOf(b);
        if (first >= 0 && second >= 0)
            std::swap(m_elements[first], m_elements[second]);
    }

private:
    void Inserting(const char* method, int index, std::unique_ptr<T> element)
    {
        try {
            InsertAt(index, std::move(element));
        } catch (const std::bad_alloc&) {
            try {
                ReportError(ErrorArea::General, "EC_MEMORYFAULT", "Lista", method);
            } catch (const std::bad_alloc&) {
            }
            throw;
        }
    }

    std::vector<std::unique_ptr<T>> m_elements;
    mutable int m_hint = 0;
};

}  // namespace partora
