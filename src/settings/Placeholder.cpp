// Placeholder until the first settings source lands.
