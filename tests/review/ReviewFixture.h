#pragma once
// A short game for reviews: 20 moves of a 19x19 opening as SGF, loaded into a record.

#include <fstream>
#include <string>

#include <unistd.h>

#include "record/VrkFiles.h"

inline const char* Review20Sgf()
{
    return "(;GM[1]FF[4]SZ[19]KM[6.5]PB[Black]PW[White]"
           ";B[pd];W[dp];B[pq];W[dd];B[fc];W[cf];B[jd];W[qn];B[nq];W[qj]"
           ";B[qf];W[ql];B[fq];W[cn];B[dr];W[cq];B[mc];W[cr];B[ds];W[gp])";
}

// Writes text to a file of its own in the system's temporary folder and returns its name;
// the file is removed with the object.
class TTempFile {
public:
    TTempFile(const std::string& suffix, const std::string& text)
    {
        char pattern[] = "/tmp/vrkreviewXXXXXX";
        int fd = mkstemp(pattern);
        close(fd);
        base_ = pattern;
        name_ = base_ + suffix;
        std::ofstream(name_, std::ios::binary) << text;
    }
    ~TTempFile()
    {
        unlink(name_.c_str());
        unlink(base_.c_str());
    }
    const std::string& Name() const { return name_; }

private:
    std::string base_;
    std::string name_;
};

inline void LoadReview20(TVRKFile& record)
{
    TTempFile file(".sgf", Review20Sgf());
    record.LoadRecord(file.Name());
}
