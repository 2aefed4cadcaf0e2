// Placeholder until the application shell is written.
