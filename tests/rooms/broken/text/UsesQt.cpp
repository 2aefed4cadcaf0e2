// A game file that uses Qt.
#include <QString>
