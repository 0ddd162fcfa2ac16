// Keeps the library non-empty while its folder fills; remove once real sources exist.
