#pragma once

namespace dez4 {

class PanelFeatureHost;
class Settings;

// The control panel's entry for the route-data editor: "路線データを編集" in
// the panel's own-features menu opens dez4-edit on the fare data file of the
// route typed on the panel (in the fare data folder), or on a new route
// when no route is typed.
void addRouteEditorEntry(PanelFeatureHost &panel, const Settings &settings);

}  // namespace dez4
