#pragma once

// The program's start: the splash window, then the card board until it closes.
void Main();
