#pragma once

#include <memory>

#include <QSettings>
#include <QString>

namespace zelto::AppIdentity {

// The application's identifier: desktop file, D-Bus names, secret service and shared folder.
inline constexpr const char* applicationID = "io.zelto.Zelto";
// Qt's application name: the folder of the user settings and of the application's data.
inline constexpr const char* applicationName = "zelto";

// Names the running application, before anything reads settings or standard locations.
void apply();

// The user settings file, `~/.config/zelto/zelto.conf` (INI), whatever the organisation name.
QString settingsFilePath();
std::unique_ptr<QSettings> makeSettings();

// Where the application keeps its own data (`~/.local/share/zelto/`), made on demand.
QString dataFolder();

}  // namespace zelto::AppIdentity
