// Resource and control identifiers.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDD_CAPTURE 103
#define IDS_SCREEN_UNREADABLE 110
#define IDS_TOPMOST_UNSUPPORTED 111
#define IDS_SCREEN_PICK_FAILED 118
#define IDS_DROP_TRANSLUCENT 119
#define IDS_VISION_NORMAL 150
#define IDS_VISION_PROTAN 151
#define IDS_VISION_DEUTAN 152
#define IDS_VISION_TRITAN 153
#define IDS_CONTRAST_BOTH 154
#define IDS_PREVIEW_VISION 155
#define IDS_BAND_NAME 156
#define IDS_BAND_RANGES 157
#define IDS_BAND_NONE 158
#define IDS_BAND_RANGE 159
#define IDS_BAND_RANGE_JOIN 160
#define IDS_VISION_EVERYONE 161
#define IDS_CONTRAST_EVERYONE 162
#define IDR_MAINFRAME 135
#define IDS_OPEN_PALETTE 140
#define IDS_SAVE_PALETTE 141
#define IDS_PALETTE_OPEN_FILTER 142
#define IDS_PALETTE_SAVE_FILTER 143
#define IDS_PALETTE_NOT_PALETTE 144
#define IDS_PALETTE_BAD_LINE 145
#define IDS_PALETTE_CHANNEL_OUTSIDE 146
#define IDS_PALETTE_TOO_LARGE 147
#define IDS_PALETTE_UNREADABLE 148
#define IDS_PALETTE_SAVE_FAILED 149
#define IDS_PALETTE_DEFAULT_NAME 139
#define IDS_PALETTE_NO_COLORS 137  // format: the file (%1$s)
#define IDS_FILE_NOT_REGULAR 138   // a reason: a folder, pipe or device where a file was meant

// Texts the program shows or a screen reader speaks. The channel names
// follow each other in the order of the bars: red, green, blue, hue,
// saturation, value.
#define IDS_CHANNEL_RED 201
#define IDS_CHANNEL_GREEN 202
#define IDS_CHANNEL_BLUE 203
#define IDS_CHANNEL_HUE 204
#define IDS_CHANNEL_SAT 205
#define IDS_CHANNEL_VAL 206
#define IDS_STRIP_NAME 210          // format: a channel's name (%s)
#define IDS_PREVIEW_NAME 211        // format: the view's number (%d)
#define IDS_ADJUST_DESCRIPTION 212  // format: the palette's number (%d)
#define IDS_PREVIEW_DESCRIPTION 213 // format: background, text (%s #RRGGBB), verdict (%s)
#define IDS_CONTRAST 214            // format: ratio's whole part, hundredths (%d, %02d), verdict (%s)
#define IDS_VERDICT_AAA 215
#define IDS_VERDICT_AA 216
#define IDS_VERDICT_FAIL 217
#define IDS_CAPTURE_NAME 218
#define IDS_DESKTOP_WAIT 219         // while the desktop has not answered a screenshot or a pick
#define IDS_DESKTOP_WAIT_CANCEL 220  // the button that gives that wait up

#define IDM_ABOUTBOX 0x0010
#define IDM_OPEN_PALETTE 0x0020
#define IDM_SAVE_PALETTE 0x0030

// The copy button's menu: one command per notation, in the notations' order.
#define ID_COPY_AS_FIRST 32800

// Main dialog
#define IDC_SB_RED 1001
#define IDC_SB_GREEN 1002
#define IDC_SB_BLUE 1003
#define IDC_NUM_RED 1013
#define IDC_NUM_GREEN 1014
#define IDC_NUM_BLUE 1015
#define IDC_SB_HUE 1018
#define IDC_NUM_HUE 1019
#define IDC_SB_SAT 1020
#define IDC_NUM_SAT 1025
#define IDC_SB_VAL 1026
#define IDC_NUM_VAL 1027
#define IDC_SHOWTEXT 1028
#define IDC_STRIP_RED 1029
#define IDC_STRIP_GREEN 1030
#define IDC_STRIP_BLUE 1031
#define IDC_STRIP_HUE 1032
#define IDC_STRIP_SAT 1033
#define IDC_STRIP_VAL 1034
#define IDC_COPY 1035
#define IDC_FONT 1036
#define IDC_SCREENCOLOR 1037
#define IDC_TOPMOST 1038
#define IDC_MIDCOLOR 1039
#define IDC_HEX_PALETTE1 1101
#define IDC_HEX_PALETTE2 1102
#define IDC_HEX_PALETTE3 1103
#define IDC_HEX_TEXT1 1104
#define IDC_HEX_TEXT2 1105
#define IDC_HEX_TEXT3 1106
#define IDC_PREVIEW1 1201
#define IDC_PREVIEW2 1202
#define IDC_PREVIEW3 1203
#define IDC_RADIO_PALETTE1 1301
#define IDC_RADIO_PALETTE2 1302
#define IDC_RADIO_PALETTE3 1303
#define IDC_RADIO_TEXT1 1304
#define IDC_RADIO_TEXT2 1305
#define IDC_RADIO_TEXT3 1306
#define IDC_CONTRAST1 1401
#define IDC_CONTRAST2 1402
#define IDC_CONTRAST3 1403
#define IDC_ADJUST1 1411
#define IDC_ADJUST2 1412
#define IDC_ADJUST3 1413
#define IDC_VISION_NORMAL 1421
#define IDC_VISION_PROTAN 1422
#define IDC_VISION_DEUTAN 1423
#define IDC_VISION_TRITAN 1424
#define IDC_VISION_EVERYONE 1425
#define IDC_BAND_RED 1431
#define IDC_BAND_GREEN 1432
#define IDC_BAND_BLUE 1433
#define IDC_BAND_HUE 1434
#define IDC_BAND_SAT 1435
#define IDC_BAND_VAL 1436

// Capture dialog (its own numbering)
#define IDC_CAP_RED 1038
#define IDC_CAP_GREEN 1039
#define IDC_CAP_BLUE 1040
#define IDC_CAP_HEX 1041
#define IDC_CAP_Y 1044
#define IDC_CAP_X 1045
#define IDC_ZOOM 1201
#define IDC_SAMPLE 1202

#define IDT_CAPTURE 1
// The capture window's pointer motion, taken at most once a display frame.
#define IDT_CAPTURE_FRAME 2
