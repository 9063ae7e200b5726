#pragma once
// The clock services: the registers of the unit's real-time clock chip (BCD values), the
// host's local time, and a packed 32-bit date-and-time word that stamps records.
//
// Packed word: bits 0-5 seconds, 6-11 minutes, 12-16 hours, 17-21 day of the month, 22-25 month
// 0-11, 26-31 year - 2006 (0 for earlier years).
//
// Clock fields: 0 seconds, 1 minutes, 2 hours (bit 6 of the register: 12-hour mode, bit 5 PM),
// 4 day of the month, 5 month, 6 two-digit year; field 7 is the PM bit of register 2. Register 12
// bit 6 reports a low battery. Field reads decode the registers (hours in 12-hour form); without
// a chip every register reads 0 and writes change nothing.

#include <cstdint>
#include <ctime>

// A clock chip model behind the registers (the start-up installs the host clock's, tests their
// own); null reads 0 and drops writes.
using ClockRegisterReader = uint8_t (*)(int32_t reg);
using ClockRegisterWriter = void (*)(int32_t reg, uint8_t value);
void setClockChip(ClockRegisterReader reader, ClockRegisterWriter writer);

uint8_t readClockRegister(int32_t reg);
void writeClockRegister(int32_t reg, uint8_t value);
bool isClockBatteryLow();
int32_t readClockField(int32_t field);
void writeClockField(int32_t field, int32_t value);

// The host's local time into the caller's record; the record is unchanged when that fails.
void getLocalDateTime(std::tm& out);
uint32_t packDateTime();
uint32_t packDateTime(const std::tm& t);

class String;
// The clock's date and time in the display's formats: "dd-mm-yyyy" with the day first, else
// "mm-dd-yyyy"; "HH:MM:SS " on the 24-hour clock, else "h:MM:SS AM" or "PM", with one blank
// after a time of 10 characters or fewer.
String getDateText();
String getTimeText();

// The clock's hour pair (12-hour value 1 .. 12, afternoon flag) and the hour 0 .. 23.
int32_t hourFrom12(int32_t hour12, bool afternoon);
void hourTo12(int32_t hour, int32_t& hour12, bool& afternoon);
// The days of a month 1 .. 12 (a month outside is taken as the nearest) of a year.
int32_t daysInMonth(int32_t year, int32_t month);
