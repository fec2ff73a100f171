@echo off
rem Types the key %1 (PUTKEY's hex form) ahead, runs INTRO.COM, and adds a line "%2 N" to
rem RESULTS.TXT, N being INTRO's exit code: 0, 255, "other", or "nokey" when PUTKEY failed.
PUTKEY %1
if errorlevel 1 goto nokey
INTRO
if errorlevel 255 goto code255
if errorlevel 1 goto other
echo %2 0 >> RESULTS.TXT
goto end
:code255
echo %2 255 >> RESULTS.TXT
goto end
:other
echo %2 other >> RESULTS.TXT
goto end
:nokey
echo %2 nokey >> RESULTS.TXT
:end
