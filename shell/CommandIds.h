#pragma once

namespace zelvane {

// Command identifiers of the menus, toolbar and bars. Each action and bar
// control carries its identifier as a "commandId" property and a readable
// object name (ID_...), so help contexts and tests can find it.
enum CommandId : int {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_CLOSE = 57602,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_MRU_FILE1 = 57616,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_FINDER = 57667,
  ID_CONTEXT_HELP = 57670,
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_VIEW_UNIT_COMMANDS = 115,       // also the Unit Commands bar's identifier
  ID_VIEW_UNIT_STATUS = 32787,       // the status icon bar
  ID_VIEW_NETWORK_CONTROL = 32794,   // the network control bar
  ID_VIEW_MONITOR = 32773,
  ID_VIEW_CONNECTION_LOG = 32810,    // the connection log panel
  ID_GET_PROJECT = 32776,
  ID_SEND_PROJECT = 32777,
  ID_EDIT_COM_PORT = 32779,
  ID_EDIT_OPTIONS = 32788,
  ID_NETWORK_SETTINGS = 32793,
  ID_UPGRADE_CONTROL_UNIT = 32796,
  ID_UPGRADE_PANEL = 32797,
  // Controls of the Unit Commands bar and the network control bar
  IDC_UNIT_SELECT = 1055,
  IDC_RUN = 1092,
  IDC_STOP = 1093,
  IDC_AUTOSCALE = 1094,
  IDC_PURGE_GUN = 1095,
  IDC_TEST = 1097,
  IDC_STATUS = 1099,
  IDC_GET = 1100,
  IDC_SEND = 1101,
  IDC_PC_CONTROL = 1102,
  IDC_PANEL_CONTROL = 1103,
  IDC_RUN_STATE = 1147,
  IDC_CONTROL_TEXT = 1148,
  IDC_LAMP_READY = 1199,
  IDC_LAMP_REMOTE = 1196,
  IDC_LAMP_ALERT = 1197,
};

}  // namespace zelvane
