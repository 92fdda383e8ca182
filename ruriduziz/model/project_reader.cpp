#include "ruriduziz/model/project_reader.h"

#include "ruriduziz/model/records.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <utility>

namespace ruriduziz::project_reader {

namespace {

// How much of a text from the file a message quotes.
constexpr qsizetype EXCERPT = 40;

// The elements of a [day, period] pair the reader keeps: one more than a pair has is enough to
// refuse it, whatever follows.
constexpr std::size_t PAIR_KEPT = 3;

// A bound the value passes, in words for the end of a message.
struct Refusal
{
    QString detail;
};

struct TooDeep
{
};

// An open object or array, and what becomes of what it holds.
struct Frame
{
    enum class Kind {
        object,  // an object of a known shape: its known members are kept
        records, // a record list
        numbers, // a list of numbers inside a record
        cells,   // a list of [day, period] pairs
        pair,    // one pair: its first elements are kept
        hollow,  // a list or object where the format has none: kept empty
        skipped, // not kept at all
    };

    Kind kind = Kind::skipped;
    json *value = nullptr; // where what it holds goes; null when nothing is kept
    const Member *member = nullptr; // the member whose value this list is
    const Shape *shape = nullptr;   // an object's known members; a record list's records'
    std::size_t count = 0;          // elements met so far

    // For an object: what becomes of the value of the member just read.
    enum class Next { keep, as_null, skip };
    Next next = Next::skip;
    std::string key;                // the member just read
    const Member *known = nullptr;  // its description, when the reader knows it
    std::uint64_t seen = 0;         // the known members met so far, by index (a shape has
                                    // far fewer than 64)
    bool unknown_kept = false;      // the first unknown member is kept already

    // For a record: its position in its list and its id once read, for messages.
    std::size_t position = 0;
    std::optional<long long> id;
};

// Builds the value from the reader's events (or, for saving, only follows them): the one place
// that decides what is kept and which bound a file passes.
class Builder
{
public:
    Builder(const Shape &top, bool keep) : top_(top), keep_(keep)
    {
        stack_.reserve(std::size_t(MAX_NESTING));
    }

    // Every list and object the builder made is emptied from the innermost out before it goes,
    // so that letting go of a value, even after the memory ran out, never asks for memory: the
    // library's own destruction of a long list does.
    ~Builder() { release(root_); }
    Builder(const Builder &) = delete;
    Builder &operator=(const Builder &) = delete;

    json take() { return std::move(root_); }
    const std::string &repeated() const { return repeated_; }

    bool null() { return scalar(json(nullptr)); }
    bool boolean(bool v) { return scalar(json(v)); }
    bool number_integer(json::number_integer_t v) { return scalar(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return scalar(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t &) { return scalar(json(v)); }
    bool string(json::string_t &v) { return scalar(json(std::move(v))); }
    bool binary(json::binary_t &v) { return scalar(json(std::move(v))); }

    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t &key)
    {
        Frame &f = stack_.back();
        if (f.kind != Frame::Kind::object)
            return true;
        f.known = f.shape->find(key);
        if (f.known) {
            const auto bit = std::uint64_t(1) << (f.known - f.shape->members.data());
            if (f.seen & bit) {
                // The reader would have to choose one of the two values without a word.
                if (repeated_.empty())
                    repeated_ = key;
                f.next = Frame::Next::skip;
                return true;
            }
            f.seen |= bit;
            f.next = Frame::Next::keep;
        } else if (!f.unknown_kept) {
            // Its name is all that matters: a record refuses it, the top ignores it.
            f.unknown_kept = true;
            f.next = Frame::Next::as_null;
        } else {
            f.next = Frame::Next::skip;
        }
        f.key = std::move(key);
        return true;
    }

    // A number of a value the program made, for messages that name a record by its id; other
    // values only count.
    bool item(const json &v) { return scalar(v.is_number() ? json(v) : json(nullptr)); }

    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &e)
    {
        throw e;
    }

private:
    bool scalar(json &&v)
    {
        const bool id = !stack_.empty() && stack_.back().kind == Frame::Kind::object
                        && stack_.back().next == Frame::Next::keep && stack_.back().key == "id";
        if (id && v.is_number_integer()) {
            const bool small = v.is_number_unsigned()
                                   ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                   : v.get<std::int64_t>() >= INT_MIN
                                         && v.get<std::int64_t>() <= INT_MAX;
            if (small)
                stack_.back().id = v.get<std::int64_t>();
        }
        place(std::move(v));
        return true;
    }

    bool open(json::value_t type)
    {
        // Refused as soon as it opens, so that no depth of brackets can exhaust the stack.
        if (stack_.size() >= std::size_t(MAX_NESTING))
            throw TooDeep{};
        Frame next;
        next.kind = kind_of(type, next);
        json *stored = place(json(type));
        if (!stored)
            next.kind = Frame::Kind::skipped;
        next.value = stored;
        if (next.kind == Frame::Kind::object && !stack_.empty()
            && stack_.back().kind == Frame::Kind::records)
            next.position = stack_.back().count;
        stack_.push_back(std::move(next));
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    // What a list or object opened at the current place is; fills the frame's shape and member.
    Frame::Kind kind_of(json::value_t type, Frame &next) const
    {
        const bool object = type == json::value_t::object;
        if (stack_.empty()) {
            next.shape = &top_;
            return object ? Frame::Kind::object : Frame::Kind::hollow;
        }
        const Frame &parent = stack_.back();
        switch (parent.kind) {
        case Frame::Kind::object: {
            if (parent.next != Frame::Next::keep)
                return Frame::Kind::skipped;
            const Member &m = *parent.known;
            next.member = &m;
            next.shape = m.shape;
            if (object)
                return m.items == Items::none && m.shape ? Frame::Kind::object
                                                         : Frame::Kind::hollow;
            switch (m.items) {
            case Items::records:
                return Frame::Kind::records;
            case Items::numbers:
                return Frame::Kind::numbers;
            case Items::cells:
                return Frame::Kind::cells;
            case Items::none:
                return Frame::Kind::hollow;
            }
            return Frame::Kind::hollow;
        }
        case Frame::Kind::records:
            next.shape = parent.shape;
            return object ? Frame::Kind::object : Frame::Kind::hollow;
        case Frame::Kind::cells:
            return object ? Frame::Kind::hollow : Frame::Kind::pair;
        case Frame::Kind::numbers:
        case Frame::Kind::pair:
            return Frame::Kind::hollow;
        case Frame::Kind::hollow:
        case Frame::Kind::skipped:
            return Frame::Kind::skipped;
        }
        return Frame::Kind::skipped;
    }

    // Puts a value at the current place; where it lands, or null when it is not kept.
    json *place(json &&v)
    {
        if (stack_.empty())
            return count(&(root_ = std::move(v)));
        Frame &f = stack_.back();
        switch (f.kind) {
        case Frame::Kind::hollow:
        case Frame::Kind::skipped:
            return nullptr;
        case Frame::Kind::object:
            if (f.next == Frame::Next::skip)
                return nullptr;
            if (f.next == Frame::Next::as_null) {
                f.next = Frame::Next::skip;
                count(store(f, json(nullptr)));
                return nullptr;
            }
            f.next = Frame::Next::skip;
            return count(store(f, std::move(v)));
        case Frame::Kind::pair:
            if (++f.count > PAIR_KEPT)
                return nullptr;
            return count(append(f, std::move(v)));
        case Frame::Kind::records:
        case Frame::Kind::numbers:
        case Frame::Kind::cells:
            if (++f.count > f.member->limit)
                too_long(f);
            return count(append(f, std::move(v)));
        }
        return nullptr;
    }

    json *store(Frame &f, json &&v)
    {
        if (!keep_)
            return &scratch_;
        auto &members = f.value->get_ref<json::object_t &>();
        // Every key kept here is new to the object: no search for it is needed.
        members.emplace_back(std::move(f.key), std::move(v));
        return &members.back().second;
    }

    json *append(Frame &f, json &&v)
    {
        if (!keep_)
            return &scratch_;
        auto &items = f.value->get_ref<json::array_t &>();
        items.push_back(std::move(v));
        return &items.back();
    }

    json *count(json *v)
    {
        if (++values_ > MAX_VALUES)
            throw Refusal{QStringLiteral("dosyada çok fazla değer var; bir proje dosyası en çok %1 "
                                         "değer (sayı, metin, liste ya da kayıt) tutabilir.")
                              .arg(MAX_VALUES)};
        return v;
    }

    [[noreturn]] void too_long(const Frame &f) const
    {
        const Member &m = *f.member;
        if (f.kind == Frame::Kind::records)
            throw Refusal{QStringLiteral("%1 bölümünde çok fazla kayıt var; bir bölüm en çok %2 "
                                         "kayıt tutabilir.")
                              .arg(key_text(m.key))
                              .arg(m.limit)};
        // The record that holds the list: the frame just below it.
        const Frame &record = stack_[stack_.size() - 2];
        throw Refusal{QStringLiteral("%1, %2 alanı: çok fazla öğe var; bu liste en çok %3 öğe "
                                     "tutabilir.")
                          .arg(record_text(record.shape->kind, record.position, record.id),
                               key_text(m.key))
                          .arg(m.limit)};
    }

    const Shape &top_;
    const bool keep_;
    json root_;
    json scratch_;
    std::vector<Frame> stack_;
    std::size_t values_ = 0;
    std::string repeated_;
};

// The JSON reader's complaint about the text, after its "[json.exception...]" tag, with the token
// it quotes (after "last read:" or "parsing") cut to a short excerpt.
QString reader_detail(const std::string &what)
{
    std::string detail = what;
    if (const auto cut = detail.find("] "); cut != std::string::npos)
        detail.erase(0, cut + 2);
    QString text = QString::fromUtf8(detail.data(), qsizetype(detail.size()));
    for (const QString &marker : {QStringLiteral("last read: '"), QStringLiteral("parsing '")}) {
        const qsizetype at = text.indexOf(marker);
        if (at < 0)
            continue;
        // The token may hold quotes itself: it ends before "'; expected ..." or the last quote.
        const QString rest = text.mid(at + marker.size());
        qsizetype end = rest.lastIndexOf(QStringLiteral("'; expected "));
        if (end < 0)
            end = rest.endsWith(QLatin1Char('\'')) ? rest.size() - 1 : rest.size();
        text = text.left(at + marker.size()) + excerpt(rest.left(end)) + rest.mid(end);
        break;
    }
    return text;
}

[[noreturn]] void unreadable(const QString &detail)
{
    throw Error(QStringLiteral("Dosya JSON olarak okunamadı: ") + detail);
}

// Feeds the events of a value the program made to the builder, in the order its text has them.
void walk(const json &v, Builder &b)
{
    switch (v.type()) {
    case json::value_t::object: {
        b.start_object(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string key = it.key();
            b.key(key);
            walk(*it, b);
        }
        b.end_object();
        break;
    }
    case json::value_t::array:
        b.start_array(v.size());
        for (const json &item : v)
            walk(item, b);
        b.end_array();
        break;
    default:
        b.item(v);
        break;
    }
}

} // namespace

void release(json &v)
{
    if (v.is_array()) {
        for (json &item : v.get_ref<json::array_t &>())
            release(item);
        v.get_ref<json::array_t &>().clear();
    } else if (v.is_object()) {
        for (auto &member : v.get_ref<json::object_t &>())
            release(member.second);
        v.get_ref<json::object_t &>().clear();
    }
}

const Member *Shape::find(std::string_view key) const
{
    for (const Member &m : members)
        if (m.key == key)
            return &m;
    return nullptr;
}

QString excerpt(const QString &text)
{
    if (text.size() <= EXCERPT)
        return text;
    qsizetype cut = EXCERPT;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…");
}

QString key_text(const std::string &key)
{
    return QLatin1Char('"') + excerpt(QString::fromStdString(key)) + QLatin1Char('"');
}

QString record_text(const QString &kind, std::size_t position, std::optional<long long> id)
{
    QString out = position ? QString::number(position) + QStringLiteral(". ") + kind : kind;
    if (id)
        out += QStringLiteral(" (id %1)").arg(*id);
    return out;
}

json parse(const char *begin, const char *end, const Shape &top)
{
    Builder builder(top, true);
    try {
        json::sax_parse(begin, end, &builder, json::input_format_t::json, true, false);
    } catch (const json::exception &e) {
        unreadable(reader_detail(e.what()));
    } catch (const TooDeep &) {
        unreadable(QStringLiteral("değerler %1 düzeyden daha derin iç içe yazılmış; bir proje "
                                  "dosyası bu kadar derin olamaz.")
                       .arg(MAX_NESTING));
    } catch (const Refusal &r) {
        throw Error(QStringLiteral("Dosyadaki veriler geçersiz: ") + r.detail);
    }
    if (!builder.repeated().empty())
        unreadable(QStringLiteral("%1 anahtarı bir nesnede iki kez yazılmış.")
                       .arg(key_text(builder.repeated())));
    return builder.take();
}

void check(const json &value, const Shape &top, const QString &lead)
{
    Builder builder(top, false);
    try {
        walk(value, builder);
    } catch (const TooDeep &) {
        throw Error(lead + QStringLiteral(": değerler %1 düzeyden daha derin.").arg(MAX_NESTING));
    } catch (const Refusal &r) {
        throw Error(lead + QStringLiteral(": ") + r.detail);
    }
}

} // namespace ruriduziz::project_reader
