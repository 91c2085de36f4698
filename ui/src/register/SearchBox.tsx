import { Search } from 'lucide-preact';

interface SearchBoxProps {
  value: string;
  placeholder: string;
  onSearch: (text: string) => void;
}

export function SearchBox({ value, placeholder, onSearch }: SearchBoxProps) {
  return (
    <div class="search-box">
      <Search size={14} aria-hidden="true" />
      <input
        type="search"
        aria-label="Search"
        placeholder={placeholder}
        value={value}
        onInput={(event) => onSearch(event.currentTarget.value)}
      />
    </div>
  );
}
