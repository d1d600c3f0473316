/*
 * Builds German error messages for failed file and standard-stream operations. FileError's
 * constructor takes an errno code and an optional reason; when the reason is empty,
 * SystemErrorText looks the code up in GermanReason, and Message wraps the reason in a sentence
 * chosen by the FileOperation, naming the path through FullPathText. FullPathText makes the path
 * absolute and normalised and passes it through ReadableText, so control bytes or malformed UTF-8
 * in a file name reach the message only as U+FFFD. The error keeps err in std::generic_category,
 * so code() can be compared with std::errc values.
 */
#include "file/fileerror.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include "file/utf8.h"

namespace zindral {

namespace fs = std::filesystem;

namespace {

std::string Message(FileOperation operation, const fs::path& path, const std::string& reason) {
  // Every sentence ends with the reason; the two standard-stream cases name no path, so path is
  // ignored for them.
  switch (operation) {
    case FileOperation::Open:
      return "Datei " + FullPathText(path) + " kann nicht geöffnet werden. " + reason;
    case FileOperation::Create:
      return "Datei \"" + FullPathText(path) + "\" kann nicht erstellt werden. " + reason;
    case FileOperation::Write:
      return "In " + FullPathText(path) + " kann nicht geschrieben werden. " + reason;
    case FileOperation::ReadInput:
      return "Die Standardeingabe kann nicht gelesen werden. " + reason;
    case FileOperation::WriteOutput:
      return "In die Standardausgabe kann nicht geschrieben werden. " + reason;
  }
  // Reached only for a FileOperation value outside the named cases, such as one cast from an
  // integer; the message is then the reason alone.
  return reason;
}

// The reason for errno code err in German, as glibc's German translation words it; nullptr for
// a code that has none.
const char* GermanReason(int err) {
  // A switch needs distinct labels, so a code that shares its value with another on Linux is not
  // listed and gets the other's text. Codes such as EL2NSYNC or EHWPOISON must be defined by the
  // platform's errno.h for this to compile.
  switch (err) {
    case EPERM:
      return "Die Operation ist nicht erlaubt";
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case ESRCH:
      return "Kein passender Prozess gefunden";
    case EINTR:
      return "Unterbrechung während des Betriebssystemaufrufs";
    case EIO:
      return "Eingabe-/Ausgabefehler";
    case ENXIO:
      return "Kein passendes Gerät bzw. keine passende Adresse gefunden";
    case E2BIG:
      return "Die Argumentliste ist zu lang";
    case ENOEXEC:
      return "Fehler im Format der Programmdatei";
    case EBADF:
      return "Ungültiger Dateideskriptor";
    case ECHILD:
      return "Keine Kind-Prozesse";
    // On Linux EWOULDBLOCK has this same value and so shares this text.
    case EAGAIN:
      return "Die Ressource ist zur Zeit nicht verfügbar";
    case ENOMEM:
      return "Nicht genügend Hauptspeicher verfügbar";
    case EACCES:
      return "Keine Berechtigung";
    case EFAULT:
      return "Ungültige Adresse";
    case ENOTBLK:
      return "Es ist ein Block-Device notwendig";
    case EBUSY:
      return "Das Gerät oder die Ressource ist belegt";
    case EEXIST:
      return "Die Datei existiert bereits";
    case EXDEV:
      return "Ungültiger Link über Gerätegrenzen hinweg";
    case ENODEV:
      return "Kein passendes Gerät gefunden";
    case ENOTDIR:
      return "Ist kein Verzeichnis";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case EINVAL:
      return "Das Argument ist ungültig";
    case ENFILE:
      return "Zu viele offene Dateien im System";
    case EMFILE:
      return "Zu viele offene Dateien";
    case ENOTTY:
      return "Unpassender IOCTL (I/O-Control) für das Gerät";
    case ETXTBSY:
      return "Das Programm kann nicht ausgeführt oder verändert werden (busy)";
    case EFBIG:
      return "Die Datei ist zu groß";
    case ENOSPC:
      return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case ESPIPE:
      return "Nicht erlaubter Seek";
    case EROFS:
      return "Das Dateisystem ist nur lesbar";
    case EMLINK:
      return "Zu viele Links";
    case EPIPE:
      return "Datenübergabe unterbrochen (broken pipe)";
    case EDOM:
      return "Das numerische Argument ist außerhalb des Definitionsbereiches";
    case ERANGE:
      return "Das numerische Ergebnis ist außerhalb des gültigen Bereiches";
    // On Linux EDEADLOCK has this same value and so shares this text.
    case EDEADLK:
      return "Verklemmung beim Zugriff auf eine Ressource vermieden";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case ENOLCK:
      return "Keine Sperren verfügbar";
    case ENOSYS:
      return "Die angeforderte Funktion ist nicht implementiert";
    case ENOTEMPTY:
      return "Das Verzeichnis ist nicht leer";
    case ELOOP:
      return "Zu viele Ebenen aus symbolischen Links";
    case ENOMSG:
      return "Keine Nachricht des gewünschten Typs";
    case EIDRM:
      return "Bezeichner wurde entfernt";
    case ECHRNG:
      return "Die Kanalnummer ist außerhalb des gültigen Bereiches";
    case EL2NSYNC:
      return "Level 2 ist nicht synchronisiert";
    case EL3HLT:
      return "Level 3 angehalten";
    case EL3RST:
      return "Level 3 zurückgesetzt";
    case ELNRNG:
      return "Die Link-Nummer ist außerhalb des gültigen Bereiches";
    case EUNATCH:
      return "Das Protokoll ist nicht verfügbar";
    case ENOCSI:
      return "Keine »CSI«-Struktur verfügbar";
    case EL2HLT:
      return "Level 2 angehalten";
    case EBADE:
      return "Ungültiger Austausch";
    case EBADR:
      return "Ungültiger Aufruf-Deskriptor";
    case EXFULL:
      return "Vermittlung ist überfüllt";
    case ENOANO:
      return "Keine Anode";
    case EBADRQC:
      return "Ungültiger Aufruf-Code";
    case EBADSLT:
      return "Ungültiger Slot";
    case EBFONT:
      return "Ungültiges Font-Dateiformat";
    case ENOSTR:
      return "Das Gerät ist kein Stream";
    case ENODATA:
      return "Keine Daten verfügbar";
    case ETIME:
      return "Der virtuelle Zeitnehmer ist abgelaufen";
    case ENOSR:
      return "Keine Stream-Ressourcen mehr verfügbar";
    case ENONET:
      return "Die Maschine ist nicht an das Netzwerk angeschlossen";
    case ENOPKG:
      return "Das Zusatzpacket ist nicht installiert";
    case EREMOTE:
      return "Das Objekt ist remote";
    case ENOLINK:
      return "Der Link wurde beschädigt";
    case EADV:
      return "Konflikt mit Bekanntmachung";
    case ESRMNT:
      return "»Srmount«-Fehler";
    case ECOMM:
      return "Kommunikationsfehler beim Senden";
    case EPROTO:
      return "Protokollfehler";
    case EMULTIHOP:
      return "Ein »Multihop« wurde versucht";
    case EDOTDOT:
      return "RFS-spezifischer Fehler";
    case EBADMSG:
      return "Ungültige Nachricht";
    case EOVERFLOW:
      return "Der Wert ist zu groß für den definierten Datentyp";
    case ENOTUNIQ:
      return "Der Name ist im Netzwerk nicht eindeutig";
    case EBADFD:
      return "Die Dateizugriffsnummer ist in schlechter Verfassung";
    case EREMCHG:
      return "Die Adresse der Gegenstelle hat sich geändert";
    case ELIBACC:
      return "Auf eine benötigte Shared Library kann nicht zugegriffen werden";
    case ELIBBAD:
      return "Zugriff auf eine fehlerhafte oder defekte Shared Library";
    case ELIBSCN:
      return "».lib«-Sektion in der »a.out«-Datei ist beschädigt";
    case ELIBMAX:
      return "Versuch zu viele Shared Libraries einzubinden";
    case ELIBEXEC:
      return "Eine Shared Library kann nicht direkt ausgeführt werden";
    case EILSEQ:
      return "Ungültiges oder unvollständiges Multi-Byte- oder Wide-Zeichen";
    case ERESTART:
      return "Der unterbrochene Betriebssystemaufruf sollte neu gestartet werden";
    case ESTRPIPE:
      return "Fehler in Stream-Pipe";
    case EUSERS:
      return "Zu viele Benutzer";
    case ENOTSOCK:
      return "Socket-Operation an einem nicht-Socket";
    case EDESTADDRREQ:
      return "Es ist eine Zieladresse notwendig";
    case EMSGSIZE:
      return "Die Nachricht ist zu lang";
    case EPROTOTYPE:
      return "Das Protokoll passt nicht zu dem Socket";
    case ENOPROTOOPT:
      return "Das Protokoll ist nicht verfügbar";
    case EPROTONOSUPPORT:
      return "Das Protokoll wird nicht unterstützt";
    case ESOCKTNOSUPPORT:
      return "Socket-Typ wird nicht unterstützt";
    // On Linux ENOTSUP has this same value and so shares this text.
    case EOPNOTSUPP:
      return "Die Operation wird nicht unterstützt";
    case EPFNOSUPPORT:
      return "Die Protokollfamilie wird nicht unterstützt";
    case EAFNOSUPPORT:
      return "Die Adressfamilie wird von der Protokollfamilie nicht unterstützt";
    case EADDRINUSE:
      return "Die Adresse wird bereits verwendet";
    case EADDRNOTAVAIL:
      return "Die angeforderte Adresse kann nicht zugewiesen werden";
    case ENETDOWN:
      return "Das Netzwerk ist nicht aktiv";
    case ENETUNREACH:
      return "Das Netzwerk ist nicht erreichbar";
    case ENETRESET:
      return "Das Netzwerk hat die Verbindung nach einem Reset verloren";
    case ECONNABORTED:
      return "Das Programm verursachte den Abbruch der Verbindung";
    case ECONNRESET:
      return "Die Verbindung wurde vom Kommunikationspartner zurückgesetzt";
    case ENOBUFS:
      return "Kein Hauptspeicher für den Puffer verfügbar";
    case EISCONN:
      return "Der Socket ist bereits verbunden";
    case ENOTCONN:
      return "Der Socket ist nicht verbunden";
    case ESHUTDOWN:
      return "Ein Senden nach dem Beenden des Sockets ist nicht möglich";
    case ETOOMANYREFS:
      return "Zu viele Referenzen: can't splice";
    case ETIMEDOUT:
      return "Die Wartezeit für die Verbindung ist abgelaufen";
    case ECONNREFUSED:
      return "Verbindungsaufbau abgelehnt";
    case EHOSTDOWN:
      return "Der Rechner ist nicht aktiv";
    case EHOSTUNREACH:
      return "Keine Route zum Zielrechner";
    case EALREADY:
      return "Die Operation wird bereits ausgeführt";
    case EINPROGRESS:
      return "Die Operation ist jetzt in Bearbeitung";
    case ESTALE:
      return "Veraltete Dateizugriffsnummer (file handle)";
    case EUCLEAN:
      return "Die Struktur muss bereinigt werden";
    case ENOTNAM:
      return "Keine XENIX »named type« Datei";
    case ENAVAIL:
      return "Keine XENIX-Semaphoren verfügbar";
    case EISNAM:
      return "Ist eine »named type file«";
    case EREMOTEIO:
      return "Ein-/Ausgabefehler der Gegenstelle (remote)";
    case EDQUOT:
      return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case ENOMEDIUM:
      return "Kein Medium gefunden";
    case EMEDIUMTYPE:
      return "Falscher Medien-Typ";
    case ECANCELED:
      return "Die Operation wird abgebrochen";
    case ENOKEY:
      return "Der notwendige Schlüssel ist nicht verfügbar";
    case EKEYEXPIRED:
      return "Der Schlüssel ist nicht mehr gültig";
    case EKEYREVOKED:
      return "Der Schlüssel wurde widerrufen";
    case EKEYREJECTED:
      return "Der Schlüssel wurde von Dienst zurückgewiesen";
    case EOWNERDEAD:
      return "Der Eigentümer-Prozess wurde beendet";
    case ENOTRECOVERABLE:
      return "Der Status ist nicht wiederherstellbar";
    case ERFKILL:
      return "Die Operation ist nicht möglich wegen RF-kill";
    case EHWPOISON:
      return "Memory-Seite hat einen Hardware-Fehler";
    // Any other code, including 0, yields nullptr, and SystemErrorText then writes, for example,
    // "Unbekannter Fehler 0".
    default:
      return nullptr;
  }
}

}  // namespace

// message_ is built from the members path_ and reason_, not from the parameters, because path has
// already been moved from and reason may be empty; this depends on operation_, path_ and reason_
// being declared before message_. Example: Open, "a.txt", ENOENT and an empty reason, run in /tmp,
// give "Datei /tmp/a.txt kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden".
FileError::FileError(FileOperation operation, fs::path path, int err, std::string reason)
    : std::system_error(err, std::generic_category()),
      operation_(operation),
      path_(std::move(path)),
      reason_(reason.empty() ? SystemErrorText(err) : std::move(reason)),
      message_(Message(operation_, path_, reason_)) {}

// An empty name stands for the current directory itself.
std::string FullPathText(const fs::path& path) {
  // The error_code overloads are used so that building a message never throws a second error from
  // inside error handling.
  std::error_code ec;
  if (path.empty()) {
    // cwd / "" appends a trailing separator, so an empty name in /tmp shows as "/tmp/"; if the
    // current directory cannot be read, the path part of the message is empty.
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : ReadableText((cwd / "").string());
  }
  // absolute prefixes the current directory without touching the file, and lexically_normal then
  // drops "." and ".." by text alone, so from /tmp "a/../b" becomes "/tmp/b" even if a is a
  // symbolic link.
  fs::path full = fs::absolute(path, ec);
  // If the path cannot be made absolute, it is shown as given, still made readable.
  if (ec) return ReadableText(path.string());
  return ReadableText(full.lexically_normal().string());
}

std::string SystemErrorText(int err) {
  // The table's text is preferred; any code without an entry falls through to the numbered
  // fallback.
  if (const char* reason = GermanReason(err)) return reason;
  return "Unbekannter Fehler " + std::to_string(err);
}

std::string ReadableText(std::string_view text) {
  std::string readable;
  // Only a lower bound: each replaced byte grows by two, since U+FFFD takes three bytes in UTF-8.
  readable.reserve(text.size());
  // i always advances by at least one byte, so the loop ends even on input that is entirely
  // malformed.
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    // A length of 0 is taken to mean that the byte at i starts no valid sequence.
    const size_t length = Utf8Sequence(text, i, cp);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Three cases become U+FFFD: a malformed byte, a single-byte C0 control or DEL (TAB and LF
    // included, so a newline in a file name cannot split the message), and a C1 control, encoded
    // as 0xC2 followed by 0x80 to 0x9F. For example "\x1B[2J" becomes U+FFFD followed by "[2J".
    if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F)) ||
        (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
      readable += "\xEF\xBF\xBD";  // U+FFFD
      // A malformed byte is skipped alone, so each one gets its own U+FFFD: "\xFF\xFE" becomes two
      // replacement characters, and a valid sequence right after it is still kept.
      i += length == 0 ? 1 : length;
    } else {
      // Valid characters, such as the two bytes of "ö", are copied unchanged.
      readable.append(text.substr(i, length));
      i += length;
    }
  }
  return readable;
}

}  // namespace zindral
