#include "SlovenianCollation.h"

#include <array>
#include <cstring>

namespace {

struct TWeights {
    char32_t Primary = 0;
    char32_t Secondary = 0;  // 0 plain, else the accent
    char32_t Tertiary = 0;   // 0 lower case, 1 upper case
};

// Primary weights: blanks and punctuation first, then digits, then letters;
// everything outside Latin script after the letters, by code point.
constexpr char32_t cPunctBase = 0x10;
constexpr char32_t cDigitBase = 0x100;
constexpr char32_t cLetterBase = 0x200;
constexpr char32_t cOtherBase = 0x1000;

char32_t LetterWeight(char32_t lower, bool caron)
{
    // Each base letter gets two slots: the letter itself and its caron form,
    // which in Slovenian is a letter of its own (č, š, ž).
    return cLetterBase + char32_t(lower - U'a') * 2 + (caron ? 1 : 0);
}

TWeights Weigh(char32_t c)
{
    TWeights w;
    if (c < 0x80) {
        if (c >= U'0' && c <= U'9') {
            w.Primary = cDigitBase + (c - U'0');
        } else if (c >= U'a' && c <= U'z') {
            w.Primary = LetterWeight(c, false);
        } else if (c >= U'A' && c <= U'Z') {
            w.Primary = LetterWeight(c - U'A' + U'a', false);
            w.Tertiary = 1;
        } else {
            w.Primary = cPunctBase + c;
        }
        return w;
    }
    const QString s = QString::fromUcs4(&c, 1);
    const QString lower = s.toLower();
    w.Tertiary = lower != s ? 1 : 0;
    const char32_t l = lower.size() == 1 ? lower.at(0).unicode() : c;
    // Letters without a canonical decomposition that belong with a base letter.
    if (l == 0x0111) {  // đ
        w.Primary = LetterWeight(U'd', false);
        w.Secondary = 0x0111;
        return w;
    }
    if (l == 0x00DF) {  // ß
        w.Primary = LetterWeight(U's', false);
        w.Secondary = 0x00DF;
        return w;
    }
    const QString nfd = QString::fromUcs4(&l, 1).normalized(QString::NormalizationForm_D);
    if (nfd.size() >= 2) {
        const char16_t base = nfd.at(0).unicode();
        if (base >= u'a' && base <= u'z') {
            const char16_t mark = nfd.at(1).unicode();
            const bool caron = mark == 0x030C && (base == u'c' || base == u's' || base == u'z');
            w.Primary = LetterWeight(base, caron);
            w.Secondary = caron ? 0 : mark;
            return w;
        }
    }
    if (QChar::isSpace(c) || QChar::isPunct(c) || QChar::isSymbol(c))
        w.Primary = cPunctBase + (c & 0xFF);
    else if (QChar::isDigit(c))
        w.Primary = cDigitBase + char32_t(QChar::digitValue(c) < 0 ? 0 : QChar::digitValue(c));
    else
        w.Primary = cOtherBase + l;
    return w;
}

// Weights of the Latin-1 and Latin Extended-A letters, computed once.
const std::array<TWeights, 0x250>& Table()
{
    static const std::array<TWeights, 0x250> table = [] {
        std::array<TWeights, 0x250> t{};
        for (char32_t c = 0; c < 0x250; ++c)
            t[c] = Weigh(c);
        return t;
    }();
    return table;
}

TWeights WeightsOf(char32_t c)
{
    if (c < 0x250)
        return Table()[c];
    return Weigh(c);
}

} // namespace

std::string Slovenian::SortKey(const QString& text)
{
    // Four runs of big-endian weights in one byte string, so that a plain
    // byte comparison (memcmp) orders keys: primary weights (3 bytes), accents
    // (2 bytes), case (1 byte), then the raw UTF-16 text (2 bytes), so that
    // different texts never compare equal. Zero separators sort below every
    // primary weight, so a prefix sorts first; the lower runs have one entry
    // per character and so stay aligned whenever the primary runs are equal.
    const qsizetype n = text.size();
    const QChar* t = text.constData();
    std::string key(size_t(n) * 8 + 6, '\0');
    char* primary = key.data();
    std::string lower(size_t(n) * 3, '\0');  // accents and case, packed afterwards
    qsizetype chars = 0;
    for (qsizetype i = 0; i < n; ++i, ++chars) {
        char32_t c = t[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && t[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), t[i + 1].unicode());
            ++i;
        }
        const TWeights w = WeightsOf(c);
        *primary++ = char(w.Primary >> 16);
        *primary++ = char(w.Primary >> 8);
        *primary++ = char(w.Primary);
        lower[size_t(chars) * 2] = char(w.Secondary >> 8);
        lower[size_t(chars) * 2 + 1] = char(w.Secondary);
        lower[size_t(n) * 2 + size_t(chars)] = char(w.Tertiary);
    }
    char* out = primary + 3;  // separator
    std::memcpy(out, lower.data(), size_t(chars) * 2);
    out += chars * 2 + 2;
    std::memcpy(out, lower.data() + n * 2, size_t(chars));
    out += chars + 1;
    for (qsizetype i = 0; i < n; ++i) {
        *out++ = char(t[i].unicode() >> 8);
        *out++ = char(t[i].unicode());
    }
    key.resize(size_t(out - key.data()));
    return key;
}

int Slovenian::Compare(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    const int c = SortKey(a).compare(SortKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
