#pragma once
// The windows' tests, one runner per window.

int runFilterTests(int argc, char **argv);
int runUploadStatTests(int argc, char **argv);
int runAboutTests(int argc, char **argv);
