// Test help for files and folders that cannot be read.
#pragma once

// Makes this process, and every program it starts, obey file permissions
// even when it runs as root: drops the capabilities that override them
// (for good; each test runs in a process of its own). False when
// permissions still would not apply; a test then cannot show an
// unreadable folder and should be skipped.
bool ObeyFilePermissions();
