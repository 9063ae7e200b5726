// Each test program's entry: only the folders it is built with differ, so the work is done once
// in the test support library.
int runTestProgram(int argc, char** argv, const char* testHome, const char* sourceDir, const char* buildDir);

int main(int argc, char** argv)
{
#ifdef TARVO_TEST_HOME
    return runTestProgram(argc, argv, TARVO_TEST_HOME, TARVO_TEST_SOURCE_DIR, TARVO_TEST_BUILD_DIR);
#else
    return runTestProgram(argc, argv, nullptr, nullptr, nullptr);
#endif
}
