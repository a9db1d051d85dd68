#pragma once
// A generated collection of game records for the library's benchmark and for trying the
// library window: native records and SGF files, written by the project's own writer and
// SGF export, with players, dates, results and comments drawn from small pools.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "record/SgfExport.h"
#include "record/VrkFiles.h"

namespace collection {

inline const std::vector<std::string>& PlayerNames()
{
    static const std::vector<std::string> names = {
        "Honinbo Shusaku", "Go Seigen",        "Kitani Minoru",   "Sakata Eio",  "Fujisawa Shuko",
        "Cho Chikun",      "Kobayashi Koichi", "Takemiya Masaki", "Otake Hideo", "Rin Kaiho",
        "Ishida Yoshio",   "Iyama Yuta",       "Cho Hunhyun",     "Lee Changho", "Lee Sedol",
        "Nie Weiping",     "Ma Xiaochun",      "Gu Li",           "Ke Jie",      "Shin Jinseo",
        "本因坊秀策",      "呉清源",           "木谷實",          "坂田栄男",    "藤沢秀行",
        "趙治勲",          "小林光一",         "武宮正樹",        "大竹英雄",    "井山裕太"};
    return names;
}

inline const std::vector<std::string>& Words()
{
    static const std::vector<std::string> words = {
        "joseki", "ladder",     "ko",        "sente",  "gote",    "invasion",  "reduction",
        "moyo",   "territory",  "thickness", "tesuji", "endgame", "capture",   "life",
        "death",  "connection", "cut",       "shape",  "mistake", "brilliant", "slow",
        "severe", "妙手",       "悪手",      "好手",   "厚み",    "地"};
    return words;
}

// A record of about 150 to 250 moves on a 19 board with a few comments.
inline TVRKFile MakeRecord(std::mt19937& random, int index)
{
    auto pick = [&random](const std::vector<std::string>& pool) {
        return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
    };
    TVRKFile r;
    r.Header.Players[1].Name = Utf8ToCp932(pick(PlayerNames()));
    r.Header.Players[2].Name = Utf8ToCp932(pick(PlayerNames()));
    r.Header.Players[1].Rank = std::to_string(1 + random() % 9) + "d";
    r.Header.Players[2].Rank = std::to_string(1 + random() % 9) + "d";
    r.Header.Title = Utf8ToCp932("Game " + std::to_string(index));
    r.Header.SubTitle = Utf8ToCp932(pick({"Meijin", "Honinbo", "Kisei", "Judan", "Oza", "棋聖戦"}));
    r.Header.Place = Utf8ToCp932(pick({"Tokyo", "Osaka", "Seoul", "Beijing", "名古屋"}));
    r.Header.Date1.Year = 1850 + static_cast<int>(random() % 175);
    r.Header.Date1.Month = 1 + static_cast<int>(random() % 12);
    r.Header.Date1.Day = 1 + static_cast<int>(random() % 28);
    r.Header.Komi = 6.5;
    static const char* const winners[] = {"B", "W", "B", "W", "D", "E"};
    r.Header.Winner = winners[random() % 6];
    r.Header.Reason = random() % 2 == 0 ? "C" : "0";
    r.Header.Score = 0.5 + static_cast<double>(random() % 20);
    std::vector<bool> used(19 * 19, false);
    const int moves = 150 + static_cast<int>(random() % 100);
    for (int n = 1; n <= moves; ++n) {
        int at = static_cast<int>(random() % (19 * 19));
        while (used[static_cast<size_t>(at)]) {
            at = (at + 1) % (19 * 19);
        }
        used[static_cast<size_t>(at)] = true;
        r.Moves.SetMove(n, MakeMove(1 + at % 19, 1 + at / 19, n % 2 == 1 ? 1 : 2, n, 0));
    }
    for (int c = 0; c < 4; ++c) {
        TVRKFig& fig = r.FindFigure(1 + static_cast<int>(random() % moves), 1);
        std::string text;
        for (int w = 0; w < 12; ++w) {
            text += (w == 0 ? "" : " ") + pick(Words());
        }
        fig.TextLines = {Utf8ToCp932(text)};
        r.StoreFigure(fig);
    }
    return r;
}

// Writes count records under folder, in sub-folders of 500; every third one as SGF.
// Returns the number written.
inline int WriteCollection(const std::filesystem::path& folder, int count, unsigned seed = 17)
{
    std::mt19937 random(seed);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const std::filesystem::path dir = folder / ("part" + std::to_string(i / 500));
        std::filesystem::create_directories(dir);
        TVRKFile r = MakeRecord(random, i);
        char name[32];
        const bool sgf = i % 3 == 2;
        std::snprintf(name, sizeof name, "game%05d.%s", i, sgf ? "sgf" : "vrk");
        if (sgf) {
            std::ofstream out(dir / name, std::ios::binary);
            out << ExportSgf(r);
        } else {
            r.SaveRecord((dir / name).string());
        }
        ++written;
    }
    return written;
}

// One SGF file of count generated games (a collection), as the export writes each game.
inline std::string SgfCollectionText(int count, unsigned seed = 23)
{
    std::mt19937 random(seed);
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += ExportSgf(MakeRecord(random, i));
    }
    return text;
}

}  // namespace collection
