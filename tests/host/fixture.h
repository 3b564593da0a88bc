// Where every host test starts from.
#pragma once

namespace test {

// A fresh machine (host::reset), and the program's globals as a new
// process finds them, the configuration block included.
void reset();

}
