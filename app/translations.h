#pragma once
// Qt's own texts (file dialogs, context menus, standard buttons) in German, to match the
// program's own captions.

namespace zindral {

// Installs Qt's German translation (qtbase_de.qm from Qt's translations folder) into the
// running application, once. False when the file is not there; Qt then stays in English.
bool InstallGermanTranslations();

}  // namespace zindral
