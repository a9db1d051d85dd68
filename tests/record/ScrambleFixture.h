#pragma once
// Scrambled record files for the tests, made with the scrambler itself: the lines of a
// plain record are encoded in the order in which the reader decodes them (the "Crypt"
// line's fields, then the "[Data]" lines, then the move lines of "[Figure]").

#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "record/Crypt.h"

// The scrambled file of lines. Its "Crypt" line must read "Crypt=N,MARKER,READ_WRITE"
// (without the third field for the version "VRK"), in a "[Header]" that comes first,
// followed by "[Data]" and "[Figure]".
inline std::string ScrambleRecord(const std::vector<std::string>& lines,
                                  const std::string& version)
{
    long long textLength = 0;
    for (const std::string& line : lines) {
        textLength += static_cast<long long>(line.size()) + 2;
    }
    const bool oldest = version == "VRK";
    const bool swapped = version == "VRK2";
    int cryptNo = 0;
    TCrypt crypt(0, true);
    auto seed = [&]() {
        const auto sum = static_cast<std::uint32_t>(cryptNo) +
                         static_cast<std::uint32_t>(oldest ? textLength : 0);
        crypt.SetSeed(static_cast<std::int32_t>(sum), swapped);
    };

    std::string section;
    bool inText = false;
    std::string out;
    for (const std::string& line : lines) {
        std::string written = line;
        if (!line.empty() && line[0] == '[') {
            section = line;
            if (!oldest && (section == "[Data]" || section == "[Figure]")) {
                seed();
            }
        } else if (section == "[Header]" && line.compare(0, 6, "Crypt=") == 0) {
            TArgv fields(",,");
            fields.SetArg(0, line.substr(6));
            cryptNo = StrToIntDef(fields.GetArg(1), 0);
            seed();
            written = "Crypt=" + fields.GetArg(1) + "," + crypt.Encode(fields.GetArg(2));
            if (!oldest) {
                written += "," + crypt.Encode(fields.GetArg(3));
            }
        } else if (section == "[Data]") {
            written = crypt.Encode(line);
        } else if (section == "[Figure]") {
            const std::string trimmed = Trim(line);
            const std::string keyword = trimmed.substr(0, trimmed.find(','));
            if (keyword == ".Text") {
                inText = true;
            } else if (keyword == ".EndText") {
                inText = false;
            } else if (!inText && keyword != ".Fig" && keyword != ".EndFig") {
                written = crypt.Encode(line);
            }
        }
        out += written + "\r\n";
    }
    return out;
}

// The plain record that the scrambled fixture of a version is made from. With
// plainMarker the "Crypt" line says the file is plain instead.
inline std::vector<std::string> ScrambleFixtureLines(const std::string& version,
                                                     bool plainMarker)
{
    const bool oldest = version == "VRK";
    const std::string marker = plainMarker ? "PLAIN_VRK_FILE" : "CRYPT_VRK_FILE";
    const std::string cryptNo = oldest ? "1234" : version == "VRK2" ? "54321" : "987654";
    return {
        "[Header]",
        "Ver=" + version + (oldest ? ",100" : version == "VRK2" ? ",150" : ",200"),
        "Lang=SJIS",
        "Crypt=" + cryptNo + "," + marker + (oldest ? "" : ",READ_WRITE"),
        "Code=0",
        "Title=," + Utf8ToCp932("本因坊戦") + "," + version,
        "Size=19",
        "Hdcp=0,6.50",
        oldest ? "Ptime=N180;0;0,N180;0;0,B95,W101" : "Ptime=N;180;0;0,N;180;0;0,95,101",
        "Winner=B,C",
        "PlayerB=Kuro,9p,0,",
        "PlayerW=Shiro,8p,0,",
        "[Data]",
        "DD,B1,0,0",
        "CC,MK,ABC,0",
        "QD,W1,1,0",
        "DQ,B1,2,3",
        "PP,W2,3,0",
        "YA,B1,4,0",
        "RR,W1,5,0",
        "[Figure]",
        ".Text,0",
        "START OF THE GAME",
        ".EndText",
        ".Fig,3,1,1,19,19,Diagram A",
        "QD,W1,1,0",
        "DQ,B1,2,0",
        ".Text",
        Utf8ToCp932("黒の好手。QD"),
        ".#,HASH LINE",
        ".EndText",
        ".EndFig",
        ".Text,5",
        "END",
        ".EndText",
    };
}
