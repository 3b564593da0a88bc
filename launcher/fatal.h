// The program-wide fatal exit.
#pragma once

// Says that the heap is exhausted and ends the program with code 1.
[[noreturn]] void out_of_memory(void);
