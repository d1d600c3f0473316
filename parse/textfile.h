#pragma once
// Templates and reports as text: the file layer's bytes, decoded, with line breaks mended.

#include <filesystem>
#include <string>
#include <string_view>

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

// Why bytes cannot be read as a text file, in German ("Beschädigtes UTF-16 ohne
// Byte-Order-Mark: einzelnes Surrogat in Zeile 3"): UTF-16 without a mark (BareUtf16) that is
// not well-formed. Empty for bytes that can, whatever their encoding.
std::string UndecodableReason(std::string_view bytes);

// Throws FileError (operation, path, EILSEQ, with UndecodableReason) for bytes that cannot be
// read as a text file; a file's bytes and standard input are refused alike.
void RefuseUndecodable(std::string_view bytes, FileOperation operation, const std::filesystem::path& path);

// The bytes of a file that holds text (a template, a report, the settings), read by
// ReadFileBytes. Throws FileError as ReadFileBytes does, and as RefuseUndecodable (Open)
// for bytes that cannot be read: read as another encoding the text would
// be lost, and a save would write into the file in that other encoding.
std::string ReadDecodableBytes(const std::filesystem::path& path, FileKind kind);

// A template or report file, read by ReadDecodableBytes and decoded by DecodeTextFile. Throws
// FileError as ReadDecodableBytes.
EncodedText ReadTextFile(const std::filesystem::path& path, FileKind kind);

// Saves text in the given encoding (Windows-1252 falls back to UTF-8 as EncodeBytes says), as
// WriteFileAtomically. Returns the encoding written.
Encoding SaveTextFile(const std::filesystem::path& path, TextView text, Encoding encoding);

}  // namespace zindral
