// morvith-tool: authoring tools for game folders.
int main() { return 2; }
