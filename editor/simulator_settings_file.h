#pragma once

#include <QString>

namespace dez4 {

// The settings file the simulator (dez4) reads, chosen by the simulator's own
// rule: dez4.in4 beside the dez4 program (in the editor's folder once
// installed, in the build tree's app/ folder), or its copy in dez4's
// configuration folder when the simulator could not save beside itself.
QString simulatorSettingsFile();

// The same for an editor in editorFolder and a configuration folder
// (GenericConfigLocation) of configFolder.
QString simulatorSettingsFileFor(const QString &editorFolder, const QString &configFolder);

}  // namespace dez4
