#pragma once
#include <cstdint>

// Unit conversions and rounding shared by every editor, image, graph and report, so that a
// value is rounded the same way wherever it is typed, stored and shown again.
// Stored units: distances in quarter millimetres (qmm), line speeds in 0.1 m/min, times in
// 0.1 ms. The shift forms are the unit's own fixed-point arithmetic (unsigned 32-bit).

// Nearer of floor(x) and ceil(x), an exact half going up (2.5 -> 3, -2.5 -> -2). Values
// outside the int range saturate and NaN gives 0, so no caller meets undefined behaviour.
int RoundNearest(float x);
bool IsZero(float x);  // |x| < 0.000001

int MmToQmm(uint16_t wMm);
int QmmToMm(uint16_t wQmm);                // remainder dropped
uint16_t InchToQmm(float fInches);         // rounded to the nearest qmm
int QmmToHundredthInch(uint16_t wQmm);     // rounded to the nearest 0.01 in
float MmToInch(float fMm);
float InchToMm(float fInches);

uint16_t FtMinToDmMin(uint16_t wFtMin);    // ft/min -> 0.1 m/min, exact below 10751
uint16_t DmMinToFtMin(uint16_t wDmMin);    // 0.1 m/min -> ft/min
uint16_t MmToHundredthInch(uint16_t wMm);  // exact below 8324
uint16_t HundredthInchToMm(uint16_t wHundredths);

// The most gun compensation the unit takes: 200 ms in 0.1 ms.
constexpr uint16_t kMaxGunCompTime = 2000;
// Shown (OK, no icon) by a caller that asked for the warning when a distance was limited.
extern const char* const kGunCompLimitMessage;

// Gun compensation entered as a distance -> stored time in 0.1 ms, at most 2000.
// Metric: distance in mm, speed in m/min. English: distance in 0.1 in, speed in ft/min.
// *pbLimited (optional) tells whether the result was limited to 2000 ms/10; the caller
// shows kGunCompLimitMessage when it asked for the warning. Callers skip points whose
// speed is 0; should one arrive anyway the result is 0 instead of a division by zero.
uint16_t GunCompDistanceToTime(int nUnits, uint16_t wSpeed, float fDistance,
                               bool* pbLimited = nullptr);
// Stored time (0.1 ms) -> distance: whole mm (Metric) or 0.01 in (English), rounded.
uint16_t GunCompTimeToDistance(int nUnits, uint16_t wSpeed, uint16_t wTime);

// 'A'..'F' / 'a'..'f' -> 10..15, '0'..'9' -> 0..9, anything else 0.
int HexDigitValue(char c);
