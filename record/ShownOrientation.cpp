#include "record/ShownOrientation.h"

#include "record/VrkFiles.h"

bool RowsFromBottom(const TVRKHeader& header)
{
    return header.CoordinateType == "QMT";
}

TMapMirror ShownMirror(const TVRKHeader& header, TMapAngle angle, TMapMirror userMirror)
{
    if (!RowsFromBottom(header)) {
        return userMirror;
    }
    // The view applies the turn first and the mirrors after it. A flip of the rows before a
    // quarter turn is a flip of the columns after it; before no turn or a half turn it stays
    // a flip of the rows.
    const bool quarter = angle == mapaLeft || angle == mapaRight;
    return userMirror ^ (quarter ? mapmHorizontal : mapmVertical);
}
