// The intro driver: the program's main sequence, its screen layout and its two video
// operations, and the keyboard, Ctrl-Break and program-end behaviour it relies on.
#pragma once

#include <stdint.h>

#include "scroller/scroller.h"  // TextColor, which the driver programs

// Rows 0..179 of the screen are painted with palette indices 1..180, one per row, and those
// entries are blacked out at start: the raster bars move by palette writes alone.
constexpr int16_t ColorRows = 180;

// The program's entry: the start-up, then the intro. Its name is plain, for the DOS program's
// start-up code.
extern "C" [[noreturn]] void StartIntro();
// Keeps the Ctrl-Break vector and installs the hook; no key code is pending.
void StartUp();
// The main sequence, from the switch to mode 13h to the program's end: PrepareIntro, passes
// until a key is waiting, EndIntro. A host that cannot block (the web page) calls the same
// three pieces itself, a few passes at a time.
[[noreturn]] void RunIntro();
// From the switch to mode 13h to the frame loop: the screen black, the tables built.
void PrepareIntro();
// One pass of the frame loop, its keyboard poll last: true when a key is waiting.
bool RunPass();
// Takes the waiting key, switches back to text mode and ends the program with exit code 0.
[[noreturn]] void EndIntro();

void SetVideoMode(uint8_t mode);
void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void PaintColorRows();

// Keyboard poll: is a key waiting (in the BIOS buffer, or a pending second code)? Never waits.
bool KeyWaiting();
// Key read: one character, consuming one key; an extended key gives 0 and leaves its scan
// code pending for the next read, Ctrl-Break's entry gives 3. Runs the break check.
uint8_t ReadKey();
// Forgets a pending second code; part of the start-up.
void ClearPendingKey();

// Installs the Ctrl-Break hook on interrupt 1Bh, keeping the earlier vector.
void HookBreak();
// After a Ctrl-Break: clears the flag, empties the keyboard buffer, writes "^C" and a line
// end, and ends the program with exit code 255.
void CheckBreak();
// Runs the break check, puts the Ctrl-Break vector back and ends the program.
[[noreturn]] void EndProgram(uint8_t exit_code);
