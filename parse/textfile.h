#pragma once
// Templates and reports as text: the file layer's bytes, decoded, with line breaks mended.

#include <filesystem>

#include "file/fileerror.h"
#include "file/readfile.h"
#include "file/savefile.h"
#include "parse/codec.h"
#include "parse/text.h"

namespace zindral {

// Every lone CR and lone LF becomes CR LF.
Text NormaliseLineBreaks(TextView text);

// UTF-8 typed or pasted into an editor (the web page's fields), with line breaks mended as
// NormaliseLineBreaks does, in the decoded text itself: no second copy.
Text DecodeEditorText(std::string_view utf8);

// The decoded file (DecodeBytes) with every CR or LF that is not part of a CR LF pair made
// CR LF. Pure: no file is touched.
EncodedText DecodeTextFile(std::string_view bytes);

// A template or report file, read by ReadFileBytes and decoded by DecodeTextFile. Throws
// FileError as ReadFileBytes.
EncodedText ReadTextFile(const std::filesystem::path& path, FileKind kind);

// Saves text in the given encoding (Windows-1252 falls back to UTF-8 as EncodeBytes says), as
// WriteFileAtomically. Returns the encoding written.
Encoding SaveTextFile(const std::filesystem::path& path, TextView text, Encoding encoding);

}  // namespace zindral
