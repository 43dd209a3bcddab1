// Linked with the whole of one layer and nothing but what the layer uses: an
// undefined reference means the layer calls into a layer it does not declare.
int main() { return 0; }
