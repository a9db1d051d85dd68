// Placeholder until the SGF reader lands: every SGF file is refused with a clear message.
#include "record/SgfImport.h"

#include "record/VrkFiles.h"

bool ImportSgf(TVRKFile& record, const std::string& fileName)
{
    (void)record;
    throw TRecordError("cannot import '" + fileName + "': SGF import is not available yet");
}
