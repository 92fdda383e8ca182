#pragma once

// An ordered list of records that owns each record on the heap, so that a record keeps its
// address while other records are added to or removed from the list: the board, the week
// views and the pages hold plain references to the project's own records and edit them in
// place. Copying the list copies the records (a deep copy that shares nothing), and two
// lists compare element by element by value.

#include <cstddef>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ruriduziz {

template <typename T>
class RecordList
{
    using Store = std::vector<std::unique_ptr<T>>;

    template <typename Ref, typename Base>
    class Iter
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref> *;
        using reference = Ref;

        Iter() = default;
        explicit Iter(Base it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        reference operator[](difference_type n) const { return *it_[n]; }
        Iter &operator++() { ++it_; return *this; }
        Iter operator++(int) { Iter old = *this; ++it_; return old; }
        Iter &operator--() { --it_; return *this; }
        Iter operator--(int) { Iter old = *this; --it_; return old; }
        Iter &operator+=(difference_type n) { it_ += n; return *this; }
        Iter &operator-=(difference_type n) { it_ -= n; return *this; }
        friend Iter operator+(Iter a, difference_type n) { return a += n; }
        friend Iter operator+(difference_type n, Iter a) { return a += n; }
        friend Iter operator-(Iter a, difference_type n) { return a -= n; }
        friend difference_type operator-(const Iter &a, const Iter &b) { return a.it_ - b.it_; }
        friend bool operator==(const Iter &a, const Iter &b) { return a.it_ == b.it_; }
        friend auto operator<=>(const Iter &a, const Iter &b) { return a.it_ <=> b.it_; }

    private:
        Base it_{};
    };

public:
    using value_type = T;
    using iterator = Iter<T &, typename Store::const_iterator>;
    using const_iterator = Iter<const T &, typename Store::const_iterator>;

    RecordList() = default;
    RecordList(RecordList &&) noexcept = default;
    RecordList &operator=(RecordList &&) noexcept = default;
    RecordList(const RecordList &other)
    {
        items_.reserve(other.items_.size());
        for (const auto &p : other.items_)
            items_.push_back(std::make_unique<T>(*p));
    }
    RecordList &operator=(const RecordList &other)
    {
        if (this != &other) {
            RecordList copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    RecordList(std::initializer_list<T> init)
    {
        for (const T &t : init)
            append(t);
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    T &operator[](std::size_t i) { return *items_[i]; }
    const T &operator[](std::size_t i) const { return *items_[i]; }
    T &front() { return *items_.front(); }
    const T &front() const { return *items_.front(); }
    T &back() { return *items_.back(); }
    const T &back() const { return *items_.back(); }

    iterator begin() { return iterator(items_.cbegin()); }
    iterator end() { return iterator(items_.cend()); }
    const_iterator begin() const { return const_iterator(items_.cbegin()); }
    const_iterator end() const { return const_iterator(items_.cend()); }

    // Appends a copy of the record and returns the list's own one.
    T &append(T record)
    {
        items_.push_back(std::make_unique<T>(std::move(record)));
        return *items_.back();
    }

    // Index of the first record equal to `record` by value, or -1.
    std::ptrdiff_t index_of(const T &record) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (*items_[i] == record)
                return std::ptrdiff_t(i);
        return -1;
    }

    bool contains(const T &record) const { return index_of(record) >= 0; }

    // Removes the first record equal to `record`; false when none is.
    bool remove_one(const T &record)
    {
        const auto i = index_of(record);
        if (i < 0)
            return false;
        items_.erase(items_.begin() + i);
        return true;
    }

    void remove_at(std::size_t i) { items_.erase(items_.begin() + std::ptrdiff_t(i)); }
    void clear() { items_.clear(); }

    // A new list of the same record objects (not copies) for which keep(record) holds, in
    // order; the records left out are destroyed when this list is replaced by the result.
    template <typename Pred>
    RecordList take_if(Pred keep)
    {
        RecordList out;
        for (auto &p : items_)
            if (keep(std::as_const(*p)))
                out.items_.push_back(std::move(p));
        std::erase(items_, nullptr);
        return out;
    }

    friend bool operator==(const RecordList &a, const RecordList &b)
    {
        if (a.items_.size() != b.items_.size())
            return false;
        for (std::size_t i = 0; i < a.items_.size(); ++i)
            if (!(*a.items_[i] == *b.items_[i]))
                return false;
        return true;
    }

private:
    Store items_;
};

// The records of a list by id, for work that looks up many ids at once: the first record of an
// id wins, as it does in the project's own lookups. It points into the list: make it, use it
// and drop it while the list stays as it is.
template <typename T>
class IdIndex
{
public:
    explicit IdIndex(const RecordList<T> &list)
    {
        by_id_.reserve(list.size());
        for (const T &record : list)
            by_id_.emplace(record.id, &record);
    }

    // The record with that id, or nullptr.
    const T *find(int id) const
    {
        const auto found = by_id_.find(id);
        return found == by_id_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<int, const T *> by_id_;
};

} // namespace ruriduziz
