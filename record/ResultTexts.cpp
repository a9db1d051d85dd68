// The result and komi texts of a record, in English and Japanese. The Japanese texts are
// kept here in UTF-8 and turned into CP932, the record's code page, once on first use.
#include "record/VrkFiles.h"

#include <cmath>

namespace {

struct TTexts {
    std::string ReasonTable;
    std::string LoserTable;
    std::string WinnerTable;
    std::string WonByResign;
    std::string WonByHalf;      // Japanese only
    std::string PointsAndHalf;  // Japanese: "n and a half points won"
    std::string Points;         // Japanese: "n points won"
    std::string Won;
};

const TTexts& EnglishTexts()
{
    static const TTexts texts = {
        "[G]Renunciation[F1]lost by rule(double moves)[F2]lost by rule(ko)"
        "[F3]lost by rule(remove)[F4]lost by rule(move)[F9]lost by rule[T]lost by time",
        "[W]Black[B]White",
        "[B]Black[W]White[D]Drew[P]Playing[A]Adjourned[N1]NoGame[N2]NoGame[O]BothLost"
        "[1]Black[2]Black[3]BothLost[E]Unknown result[N]No game",
        "won by resign",
        "",
        "",
        "",
        "won",
    };
    return texts;
}

const TTexts& JapaneseTexts()
{
    static const TTexts texts = {
        Utf8ToCp932("[G]棄権[F1]反則負け(二手打ち)[F2]反則負け(コウ取り)"
                    "[F3]反則負け(打ち上げ)[F4]反則負け(着手禁止)[F9]反則負け(その他)"
                    "[T]時間切れ負け"),
        Utf8ToCp932("[W]黒[B]白"),
        Utf8ToCp932("[B]黒[W]白[D]持碁[P]対局中[A]打掛[N1]無勝負[N2]手空き[O]両負け"
                    "[1]①勝②負[2]①勝[3]①負②負[E]その他[N]無勝負"),
        Utf8ToCp932("中押し勝ち"),
        Utf8ToCp932("半目勝ち"),
        Utf8ToCp932("目半勝ち"),
        Utf8ToCp932("目勝ち"),
        Utf8ToCp932("勝ち"),
    };
    return texts;
}

struct TKomiTexts {
    std::string NoKomi;
    std::string Black;
    std::string White;
    std::string Half;
    std::string PointsAndHalf;
    std::string Points;
};

const TKomiTexts& JapaneseKomiTexts()
{
    static const TKomiTexts texts = {
        Utf8ToCp932("コミなし"), Utf8ToCp932("黒"),   Utf8ToCp932("白"),
        Utf8ToCp932("半目"),     Utf8ToCp932("目半"), Utf8ToCp932("目"),
    };
    return texts;
}

// "%d" of the whole part of a real, cut toward zero (a huge value keeps all its digits).
std::string WholePart(double value)
{
    return Format("%.0f", std::trunc(value));
}

double Fraction(double value)
{
    return value - std::trunc(value);
}

}  // namespace

std::string CodeText(const std::string& code, const std::string& table)
{
    const std::string key = "[" + code + "]";
    const size_t at = FindText(table, key);
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t start = at + key.size();
    const size_t end = FindText(table, "[", start);
    return table.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TVRKFile::ResultText() const
{
    const bool english = IsEnglish();
    const TTexts& t = english ? EnglishTexts() : JapaneseTexts();
    const TVRKHeader& h = Header;

    std::string reason = CodeText(h.Reason, t.ReasonTable);
    std::string winner;
    if (!reason.empty()) {
        winner = CodeText(h.Winner, t.LoserTable);
    } else {
        winner = CodeText(h.Winner, t.WinnerTable);
        if (!h.Winner.empty() && std::string("BW").find(h.Winner) != std::string::npos) {
            if (h.Reason == "C") {
                reason = t.WonByResign;
            } else if (h.Reason == "0") {
                if (english) {
                    reason = "won by " + FormatShortest(h.Score);
                } else if (h.Score == 0.5) {
                    reason = t.WonByHalf;
                } else if (Fraction(h.Score) == 0.5) {
                    reason = WholePart(h.Score) + t.PointsAndHalf;
                } else if (Fraction(h.Score) == 0) {
                    reason = WholePart(h.Score) + t.Points;
                } else {
                    reason = FormatFixed2(h.Score) + t.Points;
                }
            } else {
                reason = t.Won;
            }
        }
    }
    return english ? winner + " " + reason : winner + reason;
}

std::string TVRKFile::KomiText() const
{
    const double komi = Header.Komi;
    if (IsEnglish()) {
        return FormatShortest(komi);
    }
    const TKomiTexts& t = JapaneseKomiTexts();
    if (komi == 0) {
        return t.NoKomi;
    }
    std::string text = komi > 0 ? t.Black : komi < 0 ? t.White : std::string();
    const double k = std::fabs(komi);
    if (k == 0.5) {
        text += t.Half;
    } else if (Fraction(k) == 0.5) {
        text += WholePart(k) + t.PointsAndHalf;
    } else if (Fraction(k) == 0) {
        text += WholePart(k) + t.Points;
    } else {
        text += FormatShortest(k) + t.Points;
    }
    return text;
}
